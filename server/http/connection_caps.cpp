/*
 * Counts open connections per client key and in all, and decides whether one more may come in.
 * connectionKey makes the key, admit takes a slot and release returns it. open_ equals the sum of
 * the counts in byKey_, and a key whose count drops to zero is erased, so the map does not grow
 * with past clients.
 */
#include "server/http/connection_caps.h"

#include <algorithm>

namespace qv::server {

std::string connectionKey(const boost::asio::ip::address& address) {
  if (address.is_v4()) return address.to_v4().to_string();
  const auto v6 = address.to_v6();
  if (v6.is_v4_mapped()) {
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  }
  auto bytes = v6.to_bytes();
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

ConnectionCaps::ConnectionCaps(std::size_t perAddress, std::size_t total, std::size_t reserve)
    : perAddress_(perAddress), total_(total), reserve_(std::min(reserve, total)) {}

ConnectionCaps ConnectionCaps::forDescriptorLimit(std::size_t perAddress,
                                                  std::size_t descriptorLimit) {
  // A limit of 1024 keeps 64, giving a total of 960 and a reserve of 120. A limit of 40 is too
  // small to keep 32, so the total is half, 20, with a reserve of 16.
  const std::size_t kept = std::max<std::size_t>(32, descriptorLimit / 16);
  const std::size_t total = descriptorLimit > 2 * kept ? descriptorLimit - kept : descriptorLimit / 2;
  return ConnectionCaps(perAddress, total, std::max<std::size_t>(16, total / 8));
}

ConnectionCaps::Admission ConnectionCaps::admit(const std::string& key) {
  if (open_ >= total_) return Admission::ServerFull;
  auto it = byKey_.find(key);
  const std::size_t held = it == byKey_.end() ? 0 : it->second;
  if (held >= perAddress_) return Admission::AddressFull;
  // With a total of 100 and a reserve of 10, from 90 open connections on a key holding 8 is
  // refused and one holding 7 gets in. The constructor clamps reserve_ to total_, so the
  // subtraction cannot wrap.
  if (open_ >= total_ - reserve_ && held >= kNewcomerConnections) return Admission::ServerFull;
  if (it == byKey_.end()) it = byKey_.emplace(key, 0).first;
  ++it->second;
  ++open_;
  return Admission::Admitted;
}

void ConnectionCaps::release(const std::string& key) {
  const auto it = byKey_.find(key);
  if (it == byKey_.end()) return;
  --open_;
  if (--it->second == 0) byKey_.erase(it);
}

}  // namespace qv::server
