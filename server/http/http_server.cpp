/*
 * Accepts TCP connections and turns each into an HttpSession or refuses it. accept keeps itself
 * going: its handler deals with one socket and starts the next wait, until stop closes the
 * acceptor. onAccepted asks the session registry for a slot under the client's key, then starts a
 * session or has refuse send a ready-made 503. listen must succeed before start, since it opens
 * the acceptor and sets aside the spare descriptor used when the process runs out of them.
 */
#include "server/http/http_server.h"

#include "server/core/log.h"
#include "server/http/connection_caps.h"
#include "server/http/http_session.h"
#include "server/http/session_registry.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace qv::server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Content-Length must follow the body when the text changes: 9 characters up to the colon, 22 for
// the quoted message and 1 brace make 32.
constexpr std::string_view kRefusalReply =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Server: quorvel-server\r\n"
    "Content-Type: application/json; charset=utf-8\r\n"
    "Content-Length: 32\r\n"
    "Retry-After: 10\r\n"
    "Connection: close\r\n\r\n"
    "{\"error\":\"Too many connections\"}";

// Reads the soft limit, the one that is enforced. An unknown or unlimited value becomes 1,048,576,
// so that the caps are worked out from a finite number.
std::size_t descriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
  return static_cast<std::size_t>(limit.rlim_cur);
}

// Held only to occupy a descriptor that can be given up later. A failure returns -1, which the
// rest of the code reads as having no spare.
int openSpareDescriptor() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// Steady time does not jump when the system clock is set; only differences between two values mean
// anything.
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// no_descriptors is EMFILE, the limit of this process. ENFILE, the limit of the whole system, is
// compared by its raw value.
bool isOutOfDescriptors(const boost::system::error_code& ec) {
  return ec == asio::error::no_descriptors ||
         (ec.category() == boost::system::system_category() && ec.value() == ENFILE);
}

}  // namespace

// The total cap is fixed here from the descriptor limit, so raising that limit later has no effect
// on it.
HttpServer::HttpServer(asio::io_context& io, Router& router, ConnectionLimits limits)
    : io_(io),
      router_(router),
      limits_(limits),
      acceptor_(io),
      retry_(io),
      sessions_(std::make_shared<SessionRegistry>(
          ConnectionCaps::forDescriptorLimit(limits.perAddress, descriptorLimit()))) {}

HttpServer::~HttpServer() {
  if (spareDescriptor_ >= 0) ::close(spareDescriptor_);
}

Status HttpServer::listen(const std::string& host, std::uint16_t port) {
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (ec) return failure("not an IP address: " + host);
  const tcp::endpoint endpoint(address, port);
  acceptor_.open(endpoint.protocol(), ec);
  // Each step runs only if those before it succeeded, so ec still holds the first error at the
  // check below. reuse_address lets a restarted server bind while old connections linger in
  // TIME_WAIT.
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  // Asks the socket for its port, because port 0 lets the system choose one.
  const tcp::endpoint bound = ec ? endpoint : acceptor_.local_endpoint(ec);
  if (ec) {
    return failure("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
  }
  port_ = bound.port();
  if (spareDescriptor_ < 0) spareDescriptor_ = openSpareDescriptor();
  return {};
}

void HttpServer::start() { accept(); }

void HttpServer::stop() {
  // The handler captures this, so the server must outlive it. Closing the acceptor ends a pending
  // async_accept with operation_aborted, and cancelling retry_ ends a pause, so neither starts
  // another accept.
  asio::post(acceptor_.get_executor(), [this] {
    boost::system::error_code ec;
    acceptor_.close(ec);
    retry_.cancel();
  });
  sessions_->closeAll();
}

void HttpServer::accept() {
  // Each accepted socket gets its own strand, which keeps handlers run through its executor from
  // overlapping when several threads run io_.
  acceptor_.async_accept(asio::make_strand(io_), [this](boost::system::error_code ec,
                                                        tcp::socket socket) {
    if (ec) {
      // The second test catches an accept that failed for another reason just before the acceptor
      // was closed.
      if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
      if (isOutOfDescriptors(ec) && spareDescriptor_ >= 0) {
        shedWhenOutOfDescriptors();
        return accept();
      }
      // Nothing to shed with, or another failure: pause briefly rather than spin.
      logRefusal("listener", "accept failed: " + ec.message());
      retry_.expires_after(std::chrono::milliseconds(100));
      retry_.async_wait([this](boost::system::error_code e) {
        // A cancelled timer reports an error, and accepting then stays stopped.
        if (!e) accept();
      });
      return;
    }
    onAccepted(std::move(socket));
    accept();
  });
}

void HttpServer::onAccepted(tcp::socket socket) {
  boost::system::error_code ec;
  const auto endpoint = socket.remote_endpoint(ec);
  if (ec) return;  // gone already
  const std::string key = connectionKey(endpoint.address());
  const auto slot = sessions_->open(key);
  // open answers with either the reason for a refusal or the id of the slot taken.
  if (const auto* refused = std::get_if<ConnectionCaps::Admission>(&slot)) {
    return refuse(socket, key,
                  *refused == ConnectionCaps::Admission::AddressFull
                      ? "it holds " + std::to_string(limits_.perAddress) + " connections"
                      : "the server holds all the connections it may");
  }
  const auto id = std::get<std::uint64_t>(slot);
  // The slot is already taken under this id, so a failure has to reach forget. An exception let
  // out of here would leave through io_context::run.
  try {
    auto session =
        std::make_shared<HttpSession>(std::move(socket), router_, sessions_, id, limits_.idleTimeout);
    sessions_->add(id, session);
    session->start();
  } catch (const std::exception& e) {
    sessions_->forget(id);
    logLine(std::string("cannot start a connection: ") + e.what());
  }
}

// MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE, which would end the
// process by default.
void HttpServer::refuse(tcp::socket& socket, const std::string& key, const std::string& reason) {
  logRefusal(key, reason);
  // Best effort and never waiting: a client that reads learns why, a hog does not slow us.
  [[maybe_unused]] const auto sent = ::send(socket.native_handle(), kRefusalReply.data(),
                                            kRefusalReply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  boost::system::error_code ignored;
  socket.close(ignored);
}

// Needs spareDescriptor_ to be open, which accept checks. Closing it frees room to take one
// waiting connection off the queue and drop it; left there, that connection would make the next
// accept fail at once.
void HttpServer::shedWhenOutOfDescriptors() {
  logRefusal("listener", "out of file descriptors");
  ::close(spareDescriptor_);
  const int fd = ::accept4(acceptor_.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) ::close(fd);
  // If this fails the spare is -1, and the next shortage takes the 100 ms pause in accept instead.
  spareDescriptor_ = openSpareDescriptor();
}

// refusals_ decides from the key, reason and time whether a line is due; without one nothing is
// logged.
void HttpServer::logRefusal(const std::string& key, const std::string& reason) {
  if (auto line = refusals_.note(key, reason, steadySeconds())) logLine(*line);
}

}  // namespace qv::server
