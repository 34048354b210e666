#pragma once

#include "server/core/result.h"
#include "server/http/router.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quorvel::server {

class SessionRegistry;

// Accepts connections and runs one HttpSession per connection (HTTP/1.1, keep-alive, one request
// at a time per connection, event streams with chunked transfer encoding).
class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, Router& router);
  ~HttpServer();

  // Binds the listening socket.
  Status listen(const std::string& host, std::uint16_t port);
  std::uint16_t port() const { return port_; }
  void start();
  // Stops accepting and closes every connection.
  void stop();

 private:
  void accept();

  boost::asio::io_context& io_;
  Router& router_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  std::uint16_t port_ = 0;
  std::shared_ptr<SessionRegistry> sessions_;
};

}  // namespace quorvel::server
