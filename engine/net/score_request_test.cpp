/*
 * Sends signed score calls from a signed-in test client to the test server and checks the replies.
 * Each send() makes a fresh signature, builds the request with the client's id token and hands it
 * to that client's HTTP queue. The user id in the login reply feeds the calls that follow it.
 */
#include "engine/net/score_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/net/score_hash.h"
#include "engine/testing/online_test_support.h"

namespace qv::testing {
namespace {

constexpr std::int64_t kAppId = 63476765;
constexpr const char* kSecret = "Test+Secret/0123";  // the test server's

class ScoreRequestTest : public OnlineTest {
 protected:
  // The client must be signed in before a test body runs, because send() reads its id token.
  void SetUp() override {
    OnlineTest::SetUp();
    a_ = &addClient("a");
    signIn(*a_);
  }

  // A signature for the server's present time: UTC+4 digits, "-", 32 random-part characters.
  ScoreSignature sign() {
    using namespace std::chrono;
    // Adding four hours and then reading the fields as UTC gives UTC+4 digits: 20:00:00 on 31
    // December 2025 UTC becomes "20260101000000".
    const sys_time<milliseconds> wall{milliseconds(serverNowMs() + 4 * 3600 * 1000)};
    const auto day = floor<days>(wall);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(wall - day)};
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04d%02u%02u%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    // The serial number keeps uuids within one test distinct, even in the same second: the first
    // tail is 31 "q" and "1".
    std::string tail = std::to_string(++serial_);
    tail.insert(0, 32 - tail.size(), 'q');
    const std::string uuid = std::string(digits) + "-" + tail;
    return {uuid, scoreHash(uuid, kSecret)};
  }

  AsyncEvent send(ScoreCall call, const json& fields) {
    const HttpRequest request = scoreRequest(base(), call, fields, sign(), a_->auth().idToken());
    return replyTo(*a_, a_->game->http().request(request));
  }
  // Text that is not JSON gives a discarded value here, not a parse exception.
  static json replyJson(const AsyncEvent& reply) { return json::parse(reply.body, nullptr, false); }

  TestClient* a_ = nullptr;
  int serial_ = 0;
};

TEST_F(ScoreRequestTest, TheServiceServesThePlayersOwnCalls) {
  const AsyncEvent login =
      send(ScoreCall::UserLogin, {{"appId", kAppId}, {"deviceId", a_->uid()},
                                  {"googleId", a_->uid()}, {"userCity", "FR"},
                                  {"userName", "ann"}, {"userPhotoUrl", ""}});
  ASSERT_EQ(login.httpStatus, 200) << login.body;
  // A missing "userId" reads as null, which the integer check below then catches.
  const json user = replyJson(login)["userId"];
  ASSERT_TRUE(user.is_number_integer()) << login.body;

  const AsyncEvent added =
      send(ScoreCall::AddScore, {{"appId", kAppId}, {"userId", user}, {"points", 12}});
  ASSERT_EQ(added.httpStatus, 200) << added.body;
  EXPECT_EQ(replyJson(added)["status"]["code"], 1);

  const AsyncEvent ranked =
      send(ScoreCall::GetTopScore, {{"appId", kAppId}, {"userId", user}, {"type", "WEEK"},
                                    {"categoryId", 1}, {"subCategoryId", 1}, {"userCity", "FR"}});
  ASSERT_EQ(ranked.httpStatus, 200) << ranked.body;
  const json rows = replyJson(ranked)["ratingDatas"];
  // This must stop the test on an empty list, because indexing a const empty array is undefined.
  ASSERT_EQ(rows.size(), 1u) << ranked.body;
  EXPECT_EQ(rows[0]["googleId"], a_->uid());
  EXPECT_EQ(rows[0]["userRating"], 12);
}

TEST_F(ScoreRequestTest, ANicknameThatIsNotUtf8IsSentNotThrownOn) {
  const AsyncEvent login =
      send(ScoreCall::UserLogin, {{"appId", kAppId}, {"deviceId", a_->uid()},
                                  {"googleId", a_->uid()}, {"userCity", "ES"},
                                  {"userName", "jos\xe9"}, {"userPhotoUrl", ""}});
  ASSERT_EQ(login.httpStatus, 200) << login.body;
  // The lone byte E9 begins a UTF-8 sequence that never finishes, so it arrives as U+FFFD, the
  // bytes EF BF BD.
  EXPECT_EQ(replyJson(login)["userName"], "jos\xef\xbf\xbd");
}

}  // namespace
}  // namespace qv::testing
