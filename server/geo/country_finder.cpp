/*
 * Picks a country for a caller's address text and falls back to the configured default wherever a
 * step yields nothing. The database is opened once, in the constructor, and a null database_
 * afterwards means there is none.
 */
#include "server/geo/country_finder.h"

#include "server/core/log.h"
#include "server/geo/local_address.h"

namespace qv::server {

CountryFinder::CountryFinder(const Settings& settings) : defaultCountry_(settings.defaultCountry) {
  if (settings.geoipDatabase.empty()) return;
  Result<std::unique_ptr<CountryDatabase>> opened = CountryDatabase::open(settings.geoipDatabase);
  if (!opened) {
    logLine("geoip: cannot open the country database " + opened.error() + "; every caller gets " +
            defaultCountry_);
    return;
  }
  database_ = std::move(*opened);
}

std::string CountryFinder::countryFor(std::string_view remoteAddress) const {
  if (!database_) return defaultCountry_;
  boost::system::error_code ec;
  const auto address = boost::asio::ip::make_address(remoteAddress, ec);
  if (ec || isLocalAddress(address)) return defaultCountry_;
  return database_->countryOf(address).value_or(defaultCountry_);
}

}  // namespace qv::server
