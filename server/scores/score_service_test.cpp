#include "engine/net/score_hash.h"
#include "server/core/time_text.h"
#include "server/scores/score_periods.h"
#include "server/scores/score_signature.h"
#include "server/testing/server_fixture.h"

#include <cstdio>

namespace quorvel::server::testing {
namespace {

constexpr std::int64_t kAppId = 63476765;
constexpr std::int64_t kDayMs = 86'400'000;

// The uuid the client makes: UTC+4 time digits, "-", 32 characters of a-z, ñ, 0-9.
std::string uuidAt(std::int64_t utcMs, int serial) {
  const std::int64_t wall = utcMs + 4 * 3600 * 1000;
  const CivilDate d = civilFromDays(wall / kDayMs);
  const std::int64_t inDay = wall % kDayMs;
  char time[32];
  std::snprintf(time, sizeof time, "%04lld%02u%02u%02lld%02lld%02lld",
                static_cast<long long>(d.year), d.month, d.day,
                static_cast<long long>(inDay / 3600000), static_cast<long long>(inDay / 60000 % 60),
                static_cast<long long>(inDay / 1000 % 60));
  std::string tail = "ñ" + std::to_string(serial);
  while (tail.size() < 33) tail += "q";  // "ñ" is two bytes: 32 characters in all
  return std::string(time) + "-" + tail;
}

class ScoreApi : public ServerFixture {
 protected:
  HttpResult send(const std::string& call, Json body, std::int64_t uuidTimeMs) {
    const std::string uuid = uuidAt(uuidTimeMs, ++serial_);
    body["uuid"] = uuid;
    body["hash"] = qv::scoreHash(uuid, kScoreSecret);
    return httpRequest("POST", url("/scoreapi2/service/scoreapi/" + call), body.dump(),
                       {"Content-Type: application/json", "Accept: application/json"});
  }
  HttpResult send(const std::string& call, Json body) {
    return send(call, std::move(body), clock_->nowMs());
  }
  std::int64_t login(const std::string& device, const std::string& city = "US") {
    const auto r = send("userLogin", {{"appId", kAppId}, {"deviceId", device}, {"googleId", device},
                                      {"userCity", city}, {"userName", "n" + device},
                                      {"userPhotoUrl", ""}});
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json().value("userId", std::int64_t{-1});
  }
  int addScore(std::int64_t userId, const Json& points) {
    const auto r = send("addScore", {{"appId", kAppId}, {"userId", userId}, {"points", points}});
    return r.json()["status"].value("code", -1);
  }
  Json ranking(std::int64_t userId, const std::string& type, const std::string& city = "") {
    Json body = {{"appId", kAppId}, {"userId", userId}, {"type", type},
                 {"categoryId", 1}, {"subCategoryId", 1}};
    if (!city.empty()) body["userCity"] = city;
    const auto r = send("getTopScore", body);
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.json()["status"]["code"], 1);
    return r.json()["ratingDatas"];
  }
  static std::vector<std::int64_t> places(const Json& rows) {
    std::vector<std::int64_t> out;
    for (const auto& r : rows) out.push_back(r["userPlace"]);
    return out;
  }
  int serial_ = 0;
};

TEST_F(ScoreApi, SignaturesAreChecked) {
  const std::int64_t user = login("d1");
  const Json body = {{"appId", kAppId}, {"userId", user}, {"points", 5}};
  EXPECT_EQ(send("addScore", body, clock_->nowMs() - 9 * 60 * 1000).status, 200);
  EXPECT_EQ(send("addScore", body, clock_->nowMs() + 9 * 60 * 1000).status, 200);
  EXPECT_EQ(send("addScore", body, clock_->nowMs() - 11 * 60 * 1000).status, 401);
  EXPECT_EQ(send("addScore", body, clock_->nowMs() + 11 * 60 * 1000).status, 401);

  Json forged = body;
  forged["uuid"] = uuidAt(clock_->nowMs(), 999);
  forged["hash"] = qv::scoreHash(forged["uuid"].get<std::string>(), "another secret!!");
  const auto bad = httpRequest("POST", url("/scoreapi2/service/scoreapi/addScore"), forged.dump());
  EXPECT_EQ(bad.status, 401);
  EXPECT_EQ(bad.json()["status"]["code"], 3);

  Json signedOnce = body;
  signedOnce["uuid"] = uuidAt(clock_->nowMs(), 1000);
  signedOnce["hash"] = qv::scoreHash(signedOnce["uuid"].get<std::string>(), kScoreSecret);
  EXPECT_EQ(httpRequest("POST", url("/scoreapi2/service/scoreapi/addScore"), signedOnce.dump()).status,
            200);
  EXPECT_EQ(httpRequest("POST", url("/scoreapi2/service/scoreapi/addScore"), signedOnce.dump()).status,
            401)
      << "a uuid is used once";
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 15);
}

TEST(ScoreUuid, ReadsTheUtcPlusFourTime) {
  EXPECT_EQ(scoreUuidTimeMs("20260101040000-" + std::string(32, 'a')), 1'767'225'600'000);
  EXPECT_FALSE(scoreUuidTimeMs("20260101040000-" + std::string(31, 'a')));
  EXPECT_FALSE(scoreUuidTimeMs("20260101040000-" + std::string(31, 'a') + "A"));
  EXPECT_FALSE(scoreUuidTimeMs("20261301040000-" + std::string(32, 'a')));
  EXPECT_TRUE(scoreUuidTimeMs("20260101040000-ñ" + std::string(31, '7')));
}

TEST_F(ScoreApi, LoginKeepsOneIdPerAppAndDevice) {
  const std::int64_t first = login("dev-1", "FR");
  EXPECT_EQ(login("dev-1", "ES"), first);
  EXPECT_NE(login("dev-2"), first);
  const auto r = send("userLogin", {{"appId", kAppId}, {"deviceId", "dev-1"}, {"googleId", "dev-1"},
                                    {"userCity", "ES"}, {"userName", "x"}, {"userPhotoUrl", ""}});
  EXPECT_EQ(r.json()["userCity"], "ES");
  EXPECT_EQ(r.json()["userId"], first);
}

TEST_F(ScoreApi, PointsAreWholeNumbersUpToOneHundredThousand) {
  const std::int64_t user = login("d");
  EXPECT_EQ(addScore(user, 0), 4);
  EXPECT_EQ(addScore(user, 100001), 4);
  EXPECT_EQ(addScore(user, 1.5), 4);
  EXPECT_EQ(addScore(user, "12"), 1);
  EXPECT_EQ(addScore(user, 100000), 1);
  EXPECT_EQ(addScore(user + 100, 1), 5);
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 100012);
}

TEST_F(ScoreApi, PeriodsCountOnlyTheirOwnPoints) {
  // 2026-01-01 is a Thursday; its ISO week started on Monday 2025-12-29.
  const std::int64_t user = login("d");
  addScore(user, 10);
  advance(4 * kDayMs);  // Monday 2026-01-05: a new week, the same month
  addScore(user, 20);
  EXPECT_EQ(ranking(user, "WEEK")[0]["userRating"], 20);
  EXPECT_EQ(ranking(user, "MONTH")[0]["userRating"], 30);
  advance(25 * kDayMs);  // Friday 2026-01-30
  addScore(user, 7);
  EXPECT_EQ(ranking(user, "WEEK")[0]["userRating"], 7);
  EXPECT_EQ(ranking(user, "MONTH")[0]["userRating"], 37);
  advance(2 * kDayMs);  // Sunday 2026-02-01: the same week, a new month
  addScore(user, 5);
  EXPECT_EQ(ranking(user, "WEEK")[0]["userRating"], 12);
  EXPECT_EQ(ranking(user, "MONTH")[0]["userRating"], 5);
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 42);
  EXPECT_EQ(scorePeriodKey(ScorePeriod::Week, kStartMs), scorePeriodKey(ScorePeriod::Week, kStartMs - 3 * kDayMs));
  EXPECT_NE(scorePeriodKey(ScorePeriod::Week, kStartMs), scorePeriodKey(ScorePeriod::Week, kStartMs - 4 * kDayMs));
}

TEST_F(ScoreApi, CountryRankingsHoldOnlyThatCountry) {
  const std::int64_t fr1 = login("f1", "FR"), us = login("u1", "US"), fr2 = login("f2", "FR");
  addScore(fr1, 10);
  addScore(us, 50);
  addScore(fr2, 20);
  const Json france = ranking(fr1, "TOTAL", "FR");
  ASSERT_EQ(france.size(), 2u);
  EXPECT_EQ(france[0]["userId"], fr2);
  EXPECT_EQ(france[1]["userPlace"], 2);
  EXPECT_EQ(ranking(fr1, "TOTAL").size(), 3u);
}

TEST_F(ScoreApi, TiesGoToWhoReachedTheTotalFirst) {
  const std::int64_t early = login("e"), late = login("l"), top = login("t");
  addScore(late, 20);
  advance(1000);
  addScore(early, 50);
  advance(1000);
  addScore(late, 30);
  addScore(top, 70);
  const Json rows = ranking(early, "TOTAL");
  EXPECT_EQ(places(rows), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(rows[0]["userId"], top);
  EXPECT_EQ(rows[1]["userId"], early);
  EXPECT_EQ(rows[2]["userId"], late);
  EXPECT_EQ(rows[1]["googleId"], "e");
  EXPECT_EQ(rows[1]["userName"], "ne");
}

TEST_F(ScoreApi, TopTenAndFivePlacesAroundTheCaller) {
  std::vector<std::int64_t> users;
  for (int i = 0; i < 40; ++i) {
    users.push_back(login("p" + std::to_string(i)));
    addScore(users.back(), 1000 - i);  // the i-th is at place i + 1
  }
  std::vector<std::int64_t> expected;
  for (int p = 1; p <= 10; ++p) expected.push_back(p);
  for (int p = 32; p <= 40; ++p) expected.push_back(p);
  EXPECT_EQ(places(ranking(users[36], "WEEK")), expected) << "place 37: 1-10, then 32-40";
  expected.clear();
  for (int p = 1; p <= 17; ++p) expected.push_back(p);
  EXPECT_EQ(places(ranking(users[11], "WEEK")), expected) << "place 12: 1-17";
  const std::int64_t idle = login("idle");
  EXPECT_EQ(ranking(idle, "WEEK").size(), 10u) << "without points only the top ten";
}

TEST_F(ScoreApi, PointsAndUsedUuidsSurviveARestart) {
  const std::int64_t user = login("d");
  addScore(user, 42);
  stopServer();
  startServer();
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 42);
  EXPECT_EQ(login("d"), user);
}

}  // namespace
}  // namespace quorvel::server::testing
