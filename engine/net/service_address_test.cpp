/*
 * Checks how a service's base address is chosen, how URL text is encoded and how retry waits grow.
 * The address cases are table rows run by one parameterised test.
 */
#include "engine/net/service_address.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/net/backoff.h"
#include "engine/net/url_text.h"

namespace qv {
namespace {

using nlohmann::json;

struct BaseCase {
  const char* name;
  json settings;
  std::string base;
};

// GoogleTest finds this by argument type and prints the row's name when a case fails.
void PrintTo(const BaseCase& row, std::ostream* out) { *out << row.name; }

class ServiceBaseTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(ServiceBaseTest, OwnSettingWinsElseTheServersPath) {
  EXPECT_EQ(serviceBase(GetParam().settings, "auth_url", "/auth"), GetParam().base);
}

// The lambda makes row names part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, ServiceBaseTest,
    ::testing::Values(
        BaseCase{"OneServer", {{"server", "http://127.0.0.1:9"}}, "http://127.0.0.1:9/auth"},
        BaseCase{"ServerWithSlash", {{"server", "http://h/"}}, "http://h/auth"},
        BaseCase{"OwnSetting",
                 {{"server", "http://h"}, {"auth_url", "https://id.example/x/"}},
                 "https://id.example/x"},
        BaseCase{"EmptyOwnSettingFallsBack",
                 {{"server", "http://h"}, {"auth_url", ""}},
                 "http://h/auth"},
        BaseCase{"Nothing", json::object(), ""}, BaseCase{"NotText", {{"server", 5}}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(UrlText, EncodesAllButTheUnreserved) {
  EXPECT_EQ(percentEncode("aZ0-._~"), "aZ0-._~");
  // "é" is two UTF-8 bytes, so it becomes two escapes.
  EXPECT_EQ(percentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(percentEncode("a.b", "."), "a%2Eb");
  EXPECT_EQ(formEncode({{"grant_type", "refresh_token"}, {"refresh_token", "x+y=="}}),
            "grant_type=refresh_token&refresh_token=x%2By%3D%3D");
}

TEST(Backoff, RetriesAtOnceThenDoublesUpToTheCap) {
  using Ms = Backoff::Ms;
  Backoff backoff(Ms(1000), Ms(8000), 7);
  EXPECT_EQ(backoff.next(), Ms(0));
  // Each wait may fall short of the full value by up to a fifth: 800 to 1000 ms, then 1600 to 2000
  // ms, and so on.
  for (const Ms full : {Ms(1000), Ms(2000), Ms(4000), Ms(8000), Ms(8000)}) {
    const Ms wait = backoff.next();
    EXPECT_LE(wait, full);
    EXPECT_GE(wait, full - full / 5);
  }
  // The immediate retry counts too: one call before the loop and five in it.
  EXPECT_EQ(backoff.failures(), 6);
  backoff.reset();
  EXPECT_EQ(backoff.next(), Ms(0));
}

}  // namespace
}  // namespace qv
