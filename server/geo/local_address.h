#pragma once

#include <boost/asio/ip/address.hpp>

namespace qv::server {

// True for addresses that tell nothing of a country: loopback, private (10/8, 172.16/12,
// 192.168/16, unique local fc00::/7), shared (100.64/10), link-local and unspecified. An
// IPv4-mapped IPv6 address counts as its IPv4 one.
bool isLocalAddress(const boost::asio::ip::address& address);

// The IPv4 address inside an IPv4-mapped IPv6 one; any other address as it is.
boost::asio::ip::address unmapped(const boost::asio::ip::address& address);

}  // namespace qv::server
