#pragma once

#include "server/core/result.h"

#include <boost/asio/ip/address.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct MMDB_s;

namespace qv::server {

// A MaxMind-format database (GeoLite2 / GeoIP2 Country or City, or any with the same records),
// mapped into memory once; a lookup is a walk of its search tree, with no file access.
class CountryDatabase {
 public:
  static Result<std::unique_ptr<CountryDatabase>> open(const std::filesystem::path& file);
  ~CountryDatabase();
  CountryDatabase(const CountryDatabase&) = delete;
  CountryDatabase& operator=(const CountryDatabase&) = delete;

  // The two-letter country code the database holds for `address` ("country", else
  // "registered_country"), upper case; nullopt when it holds none.
  std::optional<std::string> countryOf(const boost::asio::ip::address& address) const;

 private:
  explicit CountryDatabase(std::unique_ptr<MMDB_s> mmdb);

  std::unique_ptr<MMDB_s> mmdb_;
};

}  // namespace qv::server
