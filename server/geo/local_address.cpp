/*
 * Tells local addresses from public ones by reducing an IPv4-mapped address to its IPv4 form, then
 * matching it against a table of IPv4 networks or a few IPv6 tests.
 */
#include "server/geo/local_address.h"

#include <array>
#include <cstdint>

namespace qv::server {
namespace {

namespace ip = boost::asio::ip;

// `base` is in host byte order and must have no bits set below the prefix, or it could never
// match.
struct V4Network {
  std::uint32_t base;
  int bits;
};

constexpr std::array<V4Network, 8> kLocalV4 = {{
    {0x00000000, 8},   // "this network", 0.0.0.0 included
    {0x0A000000, 8},   // private
    {0x64400000, 10},  // shared address space (carrier-grade NAT)
    {0x7F000000, 8},   // loopback
    {0xA9FE0000, 16},  // link-local
    {0xAC100000, 12},  // private
    {0xC0A80000, 16},  // private
    {0xFFFFFFFF, 32},  // broadcast
}};

bool isLocalV4(const ip::address_v4& address) {
  const std::uint32_t value = address.to_uint();
  for (const V4Network& n : kLocalV4) {
    const std::uint32_t mask = n.bits == 0 ? 0 : ~std::uint32_t{0} << (32 - n.bits);
    if ((value & mask) == n.base) return true;
  }
  return false;
}

bool isLocalV6(const ip::address_v6& address) {
  const auto bytes = address.to_bytes();
  // Dropping the lowest bit makes 0xFC and 0xFD both match, which is fc00::/7.
  const bool uniqueLocal = (bytes[0] & 0xFE) == 0xFC;
  return address.is_loopback() || address.is_unspecified() || address.is_link_local() ||
         uniqueLocal;
}

}  // namespace

ip::address unmapped(const ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return ip::make_address_v4(ip::v4_mapped, address.to_v6());
  }
  return address;
}

bool isLocalAddress(const ip::address& address) {
  const ip::address plain = unmapped(address);
  return plain.is_v4() ? isLocalV4(plain.to_v4()) : isLocalV6(plain.to_v6());
}

}  // namespace qv::server
