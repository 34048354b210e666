#include "server/http/http_server.h"

#include "server/core/log.h"
#include "server/http/http_session.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

namespace quorvel::server {

namespace asio = boost::asio;
using asio::ip::tcp;

std::uint64_t SessionRegistry::nextId() {
  std::lock_guard lock(mutex_);
  return nextId_++;
}

void SessionRegistry::add(std::uint64_t id, const std::shared_ptr<HttpSession>& session) {
  {
    std::lock_guard lock(mutex_);
    if (!closed_) {
      sessions_[id] = session;
      return;
    }
  }
  session->close();
}

void SessionRegistry::forget(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  sessions_.erase(id);
}

void SessionRegistry::closeAll() {
  std::vector<std::shared_ptr<HttpSession>> open;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (auto& [id, weak] : sessions_) {
      if (auto s = weak.lock()) open.push_back(std::move(s));
    }
  }
  for (auto& s : open) s->close();
}

HttpServer::HttpServer(asio::io_context& io, Router& router)
    : io_(io), router_(router), acceptor_(io), retry_(io), sessions_(std::make_shared<SessionRegistry>()) {}

HttpServer::~HttpServer() = default;

Status HttpServer::listen(const std::string& host, std::uint16_t port) {
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (ec) return failure("not an IP address: " + host);
  const tcp::endpoint endpoint(address, port);
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  const tcp::endpoint bound = ec ? endpoint : acceptor_.local_endpoint(ec);
  if (ec) {
    return failure("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
  }
  port_ = bound.port();
  return {};
}

void HttpServer::start() { accept(); }

void HttpServer::stop() {
  asio::post(acceptor_.get_executor(), [this] {
    boost::system::error_code ec;
    acceptor_.close(ec);
    retry_.cancel();
  });
  sessions_->closeAll();
}

void HttpServer::accept() {
  acceptor_.async_accept(asio::make_strand(io_), [this](boost::system::error_code ec,
                                                        tcp::socket socket) {
    if (ec) {
      if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
      // Out of descriptors and similar: pause briefly rather than spin.
      logLine("accept failed: " + ec.message());
      retry_.expires_after(std::chrono::milliseconds(100));
      retry_.async_wait([this](boost::system::error_code e) {
        if (!e) accept();
      });
      return;
    }
    {
      const auto id = sessions_->nextId();
      auto session = std::make_shared<HttpSession>(std::move(socket), router_, sessions_, id);
      sessions_->add(id, session);
      session->start();
    }
    accept();
  });
}

}  // namespace quorvel::server
