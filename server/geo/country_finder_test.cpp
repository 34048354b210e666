// The caller's country from a database file the test writes itself in the MaxMind format.
#include "server/geo/country_finder.h"
#include "server/geo/local_address.h"
#include "server/testing/mmdb_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace qv::server {
namespace {

namespace ip = boost::asio::ip;

class CountryFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/qv-geo-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    testing::MmdbWriter w;
    w.add("81.2.69.0/24", "GB");
    w.add("81.2.0.0/16", "IE");     // wider and added later: it covers the /24 ...
    w.add("81.2.69.128/25", "FR");  // ... and a narrower one inside it, later still
    w.add("175.16.199.0/24", "cn");
    w.add("2001:db8::/32", "SE");
    w.add("2a02:ff0::/29", "IT");
    w.add("10.0.0.0/8", "DE");  // a private network a database might hold anyway
    w.writeTo(dir_ / "country.mmdb");
    settings_.defaultCountry = "ES";
    settings_.geoipDatabase = (dir_ / "country.mmdb").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  Settings settings_;
};

TEST_F(CountryFinderTest, AddressesFindTheirCountry) {
  const CountryFinder finder(settings_);
  struct Case {
    const char* address;
    const char* country;
  };
  const std::vector<Case> cases = {
      {"81.2.69.160", "FR"},      // hit, the narrowest network
      {"81.2.69.1", "IE"},        // hit, the wider network added after the /24
      {"81.2.1.1", "IE"},         // hit, the wider network
      {"175.16.199.5", "CN"},     // hit, the code upper-cased
      {"8.8.8.8", "ES"},          // miss
      {"2001:db8::1", "SE"},      // IPv6 hit
      {"2a02:ff7:1::5", "IT"},    // IPv6 hit, end of its /29
      {"2a02:ff8::1", "ES"},      // IPv6 miss, just past it
      {"::ffff:175.16.199.5", "CN"},  // IPv4-mapped: looked up as IPv4
      {"10.1.2.3", "ES"},         // private, whatever the database holds
      {"192.168.1.1", "ES"},      // private
      {"172.20.0.1", "ES"},       // private
      {"127.0.0.1", "ES"},        // loopback
      {"::1", "ES"},              // IPv6 loopback
      {"fd12::1", "ES"},          // unique local
      {"fe80::1", "ES"},          // link-local
      {"::ffff:10.1.2.3", "ES"},  // IPv4-mapped private
      {"not an address", "ES"},
      {"", "ES"},
  };
  for (const Case& c : cases) EXPECT_EQ(finder.countryFor(c.address), c.country) << c.address;
}

TEST_F(CountryFinderTest, NoUsableDatabaseMeansTheDefault) {
  std::ofstream(dir_ / "damaged.mmdb") << "not a database";
  for (const std::string& file :
       {std::string(), (dir_ / "missing.mmdb").string(), (dir_ / "damaged.mmdb").string()}) {
    settings_.geoipDatabase = file;
    const CountryFinder finder(settings_);
    EXPECT_EQ(finder.countryFor("81.2.69.160"), "ES") << file;
  }
}

TEST(LocalAddress, TellsLocalFromPublic) {
  struct Case {
    const char* address;
    bool local;
  };
  const std::vector<Case> cases = {
      {"127.0.0.1", true},  {"127.255.0.9", true},  {"10.0.0.1", true},
      {"172.16.0.1", true}, {"172.31.255.255", true}, {"172.32.0.1", false},
      {"192.168.0.1", true}, {"192.169.0.1", false}, {"169.254.1.1", true},
      {"100.64.0.1", true}, {"100.128.0.1", false},  {"0.0.0.0", true},
      {"8.8.8.8", false},   {"::1", true},           {"::", true},
      {"fc00::1", true},    {"fdff::1", true},       {"fe80::1", true},
      {"2001:db8::1", false}, {"::ffff:127.0.0.1", true}, {"::ffff:8.8.8.8", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isLocalAddress(ip::make_address(c.address)), c.local) << c.address;
  }
}

}  // namespace
}  // namespace qv::server
