#pragma once

#include "server/core/settings.h"
#include "server/geo/country_database.h"

#include <memory>
#include <string>
#include <string_view>

namespace qv::server {

// A caller's country from its address: what the MaxMind-format database named by the setting
// "geoip_database" says, and "default_country" for loopback and private addresses, for those the
// database does not place, and when there is no database (none named, or one that cannot be
// opened: one log line at start).
class CountryFinder {
 public:
  explicit CountryFinder(const Settings& settings);

  std::string countryFor(std::string_view remoteAddress) const;

 private:
  std::string defaultCountry_;
  std::unique_ptr<CountryDatabase> database_;
};

}  // namespace qv::server
