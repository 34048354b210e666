/*
 * Turns an IP address into a two-letter country code through libmaxminddb. CountryDatabase::open
 * maps the file and hands the handle to a new object, which closes it when destroyed. countryOf
 * then builds a socket address, looks it up and reads the ISO code out of the record found. A
 * failed open comes back as a message, whereas a failed or empty lookup is just nullopt.
 */
#include "server/geo/country_database.h"

#include "server/core/log.h"
#include "server/geo/local_address.h"

#include <maxminddb.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <cstring>

namespace qv::server {
namespace {

namespace ip = boost::asio::ip;

// The address as a socket address, which is what the reader looks up without parsing text.
struct SocketAddress {
  sockaddr_storage storage{};
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// The storage starts zeroed, so the port stays 0. to_bytes gives network order, which is also what
// sin_addr and sin6_addr hold, so the bytes are copied without swapping.
SocketAddress socketAddressOf(const ip::address& address) {
  SocketAddress out;
  if (address.is_v4()) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out.storage);
    v4->sin_family = AF_INET;
    const auto bytes = address.to_v4().to_bytes();
    std::memcpy(&v4->sin_addr, bytes.data(), bytes.size());
  } else {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out.storage);
    v6->sin6_family = AF_INET6;
    const auto bytes = address.to_v6().to_bytes();
    std::memcpy(&v6->sin6_addr, bytes.data(), bytes.size());
  }
  return out;
}

// Takes a length because strings from the reader have no terminating zero. "cn" becomes "CN";
// "GBR" and "4x" give nullopt.
std::optional<std::string> countryCode(const char* text, std::size_t size) {
  if (size != 2) return std::nullopt;
  std::string code(text, size);
  for (char& c : code) {
    // The cast matters: isalpha and toupper are undefined for a negative char.
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return code;
}

std::optional<std::string> isoCodeAt(MMDB_entry_s& entry, const char* record) {
  MMDB_entry_data_s data{};
  // The nullptr ends the variadic path of keys, here `record` and then "iso_code".
  const int status = MMDB_get_value(&entry, &data, record, "iso_code", nullptr);
  if (status != MMDB_SUCCESS || !data.has_data || data.type != MMDB_DATA_TYPE_UTF8_STRING) {
    return std::nullopt;
  }
  return countryCode(data.utf8_string, data.data_size);
}

}  // namespace

Result<std::unique_ptr<CountryDatabase>> CountryDatabase::open(const std::filesystem::path& file) {
  auto mmdb = std::make_unique<MMDB_s>();
  const int status = MMDB_open(file.c_str(), MMDB_MODE_MMAP, mmdb.get());
  if (status != MMDB_SUCCESS) {
    std::string why = MMDB_strerror(status);
    // These two statuses stem from system calls, so errno adds the cause, such as a missing file.
    if (status == MMDB_FILE_OPEN_ERROR || status == MMDB_IO_ERROR) {
      why += std::string(" (") + std::strerror(errno) + ")";
    }
    return failure(file.string() + ": " + why);
  }
  // make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<CountryDatabase>(new CountryDatabase(std::move(mmdb)));
}

CountryDatabase::CountryDatabase(std::unique_ptr<MMDB_s> mmdb) : mmdb_(std::move(mmdb)) {}

// An object exists only after MMDB_open succeeded, so there is an open handle to close. MMDB_close
// leaves the struct itself to the unique_ptr.
CountryDatabase::~CountryDatabase() { MMDB_close(mmdb_.get()); }

std::optional<std::string> CountryDatabase::countryOf(const ip::address& address) const {
  const SocketAddress at = socketAddressOf(unmapped(address));
  int error = MMDB_SUCCESS;
  MMDB_lookup_result_s found = MMDB_lookup_sockaddr(mmdb_.get(), at.get(), &error);
  if (error != MMDB_SUCCESS) {
    // An IPv6 address in an IPv4-only database, or a damaged tree.
    if (error != MMDB_IPV6_LOOKUP_IN_IPV4_DATABASE_ERROR) {
      logLine(std::string("geoip: lookup failed: ") + MMDB_strerror(error));
    }
    return std::nullopt;
  }
  if (!found.found_entry) return std::nullopt;
  if (auto code = isoCodeAt(found.entry, "country")) return code;
  return isoCodeAt(found.entry, "registered_country");
}

}  // namespace qv::server
