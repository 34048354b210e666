#pragma once

#include "server/core/result.h"
#include "server/http/refusal_log.h"
#include "server/http/router.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qv::server {

class SessionRegistry;

struct ConnectionLimits {
  std::size_t perAddress = 256;
  // A kept-alive connection waiting this long for its next request is closed.
  std::chrono::seconds idleTimeout{30};
};

// Accepts connections and runs one HttpSession per connection (HTTP/1.1, keep-alive, one request
// at a time per connection, event streams with chunked transfer encoding). Connections are
// capped per client address and in all, below the process's descriptor limit; one descriptor is
// held spare, so that when the process runs out anyway a waiting connection can still be
// accepted and closed rather than left to wake the acceptor again and again.
class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, Router& router, ConnectionLimits limits = {});
  ~HttpServer();

  // Binds the listening socket.
  Status listen(const std::string& host, std::uint16_t port);
  std::uint16_t port() const { return port_; }
  void start();
  // Stops accepting and closes every connection.
  void stop();

 private:
  void accept();
  void onAccepted(boost::asio::ip::tcp::socket socket);
  void refuse(boost::asio::ip::tcp::socket& socket, const std::string& key,
              const std::string& reason);
  void shedWhenOutOfDescriptors();
  void logRefusal(const std::string& key, const std::string& reason);

  boost::asio::io_context& io_;
  Router& router_;
  ConnectionLimits limits_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  std::uint16_t port_ = 0;
  std::shared_ptr<SessionRegistry> sessions_;
  int spareDescriptor_ = -1;
  RefusalLog refusals_;  // used by the accept chain only
};

}  // namespace qv::server
