#pragma once

#include "server/core/result.h"
#include "server/ops/operator_commands.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <filesystem>
#include <memory>

namespace qv::server {

// The operator's way into a running server: a Unix-domain socket in the data folder, open to
// the owner only (mode 0600), that serves only peers running as the server's own user (checked
// with SO_PEERCRED, so a socket file made reachable by mistake still lets no one else in). One
// request line per connection, answered with one reply line. Everything runs on the data strand.
class OperatorSocket {
 public:
  using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;

  static constexpr std::size_t kMaxConnections = 8;
  static constexpr int kRequestTimeoutSeconds = 10;

  OperatorSocket(Strand strand, const OperatorCommands& commands);
  ~OperatorSocket();
  OperatorSocket(const OperatorSocket&) = delete;
  OperatorSocket& operator=(const OperatorSocket&) = delete;

  // Binds `file` (a stale one from a server that ended uncleanly is replaced: the caller holds
  // the data folder's lock) and starts accepting.
  Status open(const std::filesystem::path& file);
  // Stops accepting and removes the file; on the data strand.
  void close();

 private:
  class Session;

  void accept();
  bool peerIsOwner(boost::asio::local::stream_protocol::socket& socket) const;

  Strand strand_;
  const OperatorCommands& commands_;
  boost::asio::local::stream_protocol::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  std::filesystem::path file_;
  std::shared_ptr<std::size_t> sessions_ = std::make_shared<std::size_t>(0);
};

}  // namespace qv::server
