#pragma once

#include <boost/asio/ip/address.hpp>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace qv::server {

// The name connections are counted under: an IPv4 address (also when it comes mapped into IPv6),
// or the /64 network of an IPv6 address, since one IPv6 host is handed a whole /64.
std::string connectionKey(const boost::asio::ip::address& address);

// How many connections the server keeps open, per client and in all. Past `total - reserve`
// connections only clients holding few are let in, so one client that fills the server still
// leaves room for /healthz and for clients arriving from elsewhere. Not thread-safe.
class ConnectionCaps {
 public:
  enum class Admission { Admitted, AddressFull, ServerFull };

  // A client holding fewer than this many connections may use the reserve.
  static constexpr std::size_t kNewcomerConnections = 8;

  ConnectionCaps(std::size_t perAddress, std::size_t total, std::size_t reserve);
  // Caps for a process that may hold `descriptorLimit` descriptors: some stay free for the
  // database, files and the listening socket, and an eighth of the rest is the reserve.
  static ConnectionCaps forDescriptorLimit(std::size_t perAddress, std::size_t descriptorLimit);

  // Takes a slot for one more connection from `key` when it is admitted.
  Admission admit(const std::string& key);
  // Gives back a slot taken by admit.
  void release(const std::string& key);

  std::size_t open() const { return open_; }
  std::size_t total() const { return total_; }
  std::size_t reserve() const { return reserve_; }

 private:
  std::size_t perAddress_;
  std::size_t total_;
  std::size_t reserve_;
  std::size_t open_ = 0;
  std::unordered_map<std::string, std::size_t> byKey_;
};

}  // namespace qv::server
