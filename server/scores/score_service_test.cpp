/*
 * Drives the score service over HTTP against a real server whose clock the tests move. Players are
 * signed up by device name, their bodies are signed with a fresh uuid, and the calls go out with
 * their id tokens. Results are mostly read back through the ranking call, so a check on points
 * also covers storage, periods and order. A user must be logged in through the fixture before the
 * short helpers can find its owner, and tokens must be renewed once the clock has moved past their
 * hour.
 */
#include "engine/net/score_hash.h"
#include "server/scores/score_periods.h"
#include "server/scores/score_signature.h"
#include "server/sqlite/sqlite.h"
#include "server/testing/score_uuid.h"
#include "server/testing/server_fixture.h"

#include <map>

namespace qv::server::testing {
namespace {

constexpr std::int64_t kAppId = 63476765;
constexpr std::int64_t kDayMs = 86'400'000;

// Keeps the signed-in players and which of them owns each score user, so a test can name users by
// id and still send the right token.
class ScoreApi : public ServerFixture {
 protected:
  // The signed-in player behind the device name `device`, signed up on first use.
  const TestUser& player(const std::string& device) {
    // Signing up happens just once per device name, so a later login with that name comes from the
    // same uid.
    auto it = players_.find(device);
    if (it == players_.end()) it = players_.emplace(device, signUp()).first;
    return it->second;
  }
  static std::string bearer(const TestUser& as) { return "Authorization: Bearer " + as.idToken; }
  // A fresh id token for `as`, as its client fetches one before the old one runs out.
  void renew(TestUser& as) {
    const auto r = httpRequest("POST", url("/auth/v1/token?key=test"),
                               "grant_type=refresh_token&refresh_token=" + as.refreshToken,
                               {"Content-Type: application/x-www-form-urlencoded"});
    // ASSERT_EQ leaves only this function, and needs it to return void; the test itself runs on
    // with the old token.
    ASSERT_EQ(r.status, 200) << r.body;
    as.idToken = r.json().value("id_token", "");
    // A reply without a new refresh token keeps the current one, so the player can be renewed
    // again.
    as.refreshToken = r.json().value("refresh_token", as.refreshToken);
  }
  // Moves the clock past the lifetime of id tokens; the players stay signed in.
  void advanceSignedIn(std::int64_t ms) {
    advance(ms);
    // Renewed in place, so the pointers in owners_ see the new tokens.
    for (auto& [device, as] : players_) renew(as);
  }

  // Takes the body by value and signs the copy, so one body can be sent many times. The serial
  // makes each uuid different even when the clock stands still; otherwise the second call would be
  // refused as a replay.
  Json sign(Json body, std::int64_t uuidTimeMs) {
    const std::string uuid = scoreUuidAt(uuidTimeMs, ++serial_);
    body["uuid"] = uuid;
    body["hash"] = qv::scoreHash(uuid, kScoreSecret);
    return body;
  }
  // A body sent as it is, with `authorization` ("" for none) as its Authorization header line.
  HttpResult post(const std::string& call, const Json& body, const std::string& authorization) {
    std::vector<std::string> headers = {"Content-Type: application/json",
                                        "Accept: application/json"};
    if (!authorization.empty()) headers.push_back(authorization);
    return httpRequest("POST", url("/scoreapi2/service/scoreapi/" + call), body.dump(), headers);
  }
  HttpResult send(const TestUser& as, const std::string& call, Json body,
                  std::int64_t uuidTimeMs) {
    return post(call, sign(std::move(body), uuidTimeMs), bearer(as));
  }
  // Signs at the server's own clock, which puts the uuid time in the middle of the accepted
  // window.
  HttpResult send(const TestUser& as, const std::string& call, Json body) {
    return send(as, call, std::move(body), clock_->nowMs());
  }

  // What the client sends to log `as` in: both of its ids are its uid.
  static Json loginBody(const TestUser& as, const std::string& city, const std::string& name) {
    return {{"appId", kAppId}, {"deviceId", as.uid}, {"googleId", as.uid}, {"userCity", city},
            {"userName", name}, {"userPhotoUrl", ""}};
  }
  std::int64_t login(const std::string& device, const std::string& city = "US") {
    const TestUser& as = player(device);
    const auto r = send(as, "userLogin", loginBody(as, city, "n" + device));
    EXPECT_EQ(r.status, 200) << r.body;
    // A refused login gives -1 here, after the failed expectation above has been recorded.
    const std::int64_t userId = r.json().value("userId", std::int64_t{-1});
    owners_[userId] = &as;
    return userId;
  }
  // The player that logged `userId` in.
  const TestUser& owner(std::int64_t userId) const { return *owners_.at(userId); }

  static Json scoreBody(std::int64_t userId, const Json& points) {
    return {{"appId", kAppId}, {"userId", userId}, {"points", points}};
  }
  // Returns the code in the body, not the HTTP status, and -1 when there is none. `points` is Json
  // so that tests can send fractions and texts.
  int addScore(const TestUser& as, std::int64_t userId, const Json& points) {
    const auto r = send(as, "addScore", scoreBody(userId, points));
    return r.json()["status"].value("code", -1);
  }
  int addScore(std::int64_t userId, const Json& points) {
    return addScore(owner(userId), userId, points);
  }

  static Json rankingBody(std::int64_t userId, const std::string& type,
                          const std::string& city = "") {
    // The service does not read the two category fields; they must not disturb the call.
    Json body = {{"appId", kAppId}, {"userId", userId}, {"type", type},
                 {"categoryId", 1}, {"subCategoryId", 1}};
    // An empty city is left out altogether, which tests the absent field rather than an empty one.
    if (!city.empty()) body["userCity"] = city;
    return body;
  }
  Json ranking(std::int64_t userId, const std::string& type, const std::string& city = "") {
    const auto r = send(owner(userId), "getTopScore", rankingBody(userId, type, city));
    // Does not stop the test on a refusal, so the rows returned may then be null.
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
  std::map<std::string, TestUser> players_;
  // Points into players_; a std::map never moves its elements, so the pointers stay valid as
  // players are added.
  std::map<std::int64_t, const TestUser*> owners_;
};

TEST_F(ScoreApi, SignaturesAreChecked) {
  const std::int64_t user = login("d1");
  const TestUser& me = owner(user);
  const Json body = scoreBody(user, 5);
  // Nine minutes off in either direction passes and eleven is refused, so the limit lies between
  // them on both sides.
  EXPECT_EQ(send(me, "addScore", body, clock_->nowMs() - 9 * 60 * 1000).status, 200);
  EXPECT_EQ(send(me, "addScore", body, clock_->nowMs() + 9 * 60 * 1000).status, 200);
  EXPECT_EQ(send(me, "addScore", body, clock_->nowMs() - 11 * 60 * 1000).status, 401);
  EXPECT_EQ(send(me, "addScore", body, clock_->nowMs() + 11 * 60 * 1000).status, 401);

  Json forged = body;
  // Time and form of this uuid are good and its serial is unused, so the hash made with another
  // secret is the one reason to refuse it.
  forged["uuid"] = scoreUuidAt(clock_->nowMs(), 999);
  forged["hash"] = qv::scoreHash(forged["uuid"].get<std::string>(), "another secret!!");
  const auto bad = post("addScore", forged, bearer(me));
  EXPECT_EQ(bad.status, 401);
  EXPECT_EQ(bad.json()["status"]["code"], 3);

  const Json signedOnce = sign(body, clock_->nowMs());
  EXPECT_EQ(post("addScore", signedOnce, bearer(me)).status, 200);
  EXPECT_EQ(post("addScore", signedOnce, bearer(me)).status, 401) << "a uuid is used once";
  // Three calls of 5 points were accepted: two inside the window and the first use of signedOnce.
  // The refused ones added nothing.
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 15);
}

TEST(ScoreUuid, ReadsTheUtcPlusFourTime) {
  // 04:00 at UTC+4 is midnight UTC on 2026-01-01. The cases below fail for a tail of 31
  // characters, for a capital letter and for month 13.
  EXPECT_EQ(scoreUuidTimeMs("20260101040000-" + std::string(32, 'a')), 1'767'225'600'000);
  EXPECT_FALSE(scoreUuidTimeMs("20260101040000-" + std::string(31, 'a')));
  EXPECT_FALSE(scoreUuidTimeMs("20260101040000-" + std::string(31, 'a') + "A"));
  EXPECT_FALSE(scoreUuidTimeMs("20261301040000-" + std::string(32, 'a')));
  // The tail has 32 characters but 33 bytes, as ñ takes two in UTF-8, so the length is not a plain
  // byte count.
  EXPECT_TRUE(scoreUuidTimeMs("20260101040000-ñ" + std::string(31, '7')));
}

TEST_F(ScoreApi, LoginKeepsOneIdPerAppAndDevice) {
  const std::int64_t first = login("dev-1", "FR");
  // The second login finds the same app and device, so the id stays while the country changes.
  EXPECT_EQ(login("dev-1", "ES"), first);
  EXPECT_NE(login("dev-2"), first);
  const TestUser& dev1 = player("dev-1");
  const auto r = send(dev1, "userLogin", loginBody(dev1, "ES", "x"));
  EXPECT_EQ(r.json()["userCity"], "ES");
  EXPECT_EQ(r.json()["userId"], first);
}

TEST_F(ScoreApi, PointsAreWholeNumbersUpToOneHundredThousand) {
  const std::int64_t user = login("d");
  EXPECT_EQ(addScore(user, 0), 4);
  EXPECT_EQ(addScore(user, 100001), 4);
  // A fraction is not a whole number to the service, so it gets the same code as a number out of
  // range.
  EXPECT_EQ(addScore(user, 1.5), 4);
  EXPECT_EQ(addScore(user, "12"), 1);
  EXPECT_EQ(addScore(user, 100000), 1);
  // The sender is a valid player, but no score user has this id, which gives code 5 rather than 7.
  EXPECT_EQ(addScore(owner(user), user + 100, 1), 5);
  // Only the accepted calls count: 12 + 100000 = 100012.
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 100012);
}

TEST_F(ScoreApi, PeriodsCountOnlyTheirOwnPoints) {
  // 2026-01-01 is a Thursday; its ISO week started on Monday 2025-12-29.
  const std::int64_t user = login("d");
  addScore(user, 10);
  // Id tokens live for an hour, so each jump of days has to renew them before the next call.
  advanceSignedIn(4 * kDayMs);  // Monday 2026-01-05: a new week, the same month
  addScore(user, 20);
  EXPECT_EQ(ranking(user, "WEEK")[0]["userRating"], 20);
  EXPECT_EQ(ranking(user, "MONTH")[0]["userRating"], 30);
  advanceSignedIn(25 * kDayMs);  // Friday 2026-01-30
  addScore(user, 7);
  EXPECT_EQ(ranking(user, "WEEK")[0]["userRating"], 7);
  EXPECT_EQ(ranking(user, "MONTH")[0]["userRating"], 37);
  advanceSignedIn(2 * kDayMs);  // Sunday 2026-02-01: the same week, a new month
  addScore(user, 5);
  // The week that began on Monday 2026-01-26 holds the 7 of Friday and the 5 of Sunday, while
  // February holds just the 5.
  EXPECT_EQ(ranking(user, "WEEK")[0]["userRating"], 12);
  EXPECT_EQ(ranking(user, "MONTH")[0]["userRating"], 5);
  // All four additions: 10 + 20 + 7 + 5 = 42.
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 42);
  // Three days before that Thursday is Monday 2025-12-29, which shares the key W20451 across the
  // new year. Four days before is a Sunday, in the week before.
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
  // Places are counted inside the country: this player is second in France but third among all.
  EXPECT_EQ(france[1]["userPlace"], 2);
  EXPECT_EQ(ranking(fr1, "TOTAL").size(), 3u);
}

TEST_F(ScoreApi, TiesGoToWhoReachedTheTotalFirst) {
  const std::int64_t early = login("e"), late = login("l"), top = login("t");
  // This player scores first but reaches 50 only with the second call, a second after `early` did.
  // What decides a tie is when the total was reached, not when scoring began.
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
  // A client finds its own row by googleId, so the row has to carry the uid.
  EXPECT_EQ(rows[1]["googleId"], player("e").uid);
  EXPECT_EQ(rows[1]["userName"], "ne");
}

TEST_F(ScoreApi, TopTenAndFivePlacesAroundTheCaller) {
  std::vector<std::int64_t> users;
  for (int i = 0; i < 40; ++i) {
    users.push_back(login("p" + std::to_string(i)));
    // Points fall by one per player, from 1000 to 961, so there are no ties and the places are
    // certain.
    addScore(users.back(), 1000 - i);  // the i-th is at place i + 1
  }
  std::vector<std::int64_t> expected;
  for (int p = 1; p <= 10; ++p) expected.push_back(p);
  // Five places around 37 would be 32 to 42, but the ranking ends at 40.
  for (int p = 32; p <= 40; ++p) expected.push_back(p);
  EXPECT_EQ(places(ranking(users[36], "WEEK")), expected) << "place 37: 1-10, then 32-40";
  expected.clear();
  // The neighbours of place 12 are 7 to 17. They overlap the top ten, and each shared place must
  // appear once.
  for (int p = 1; p <= 17; ++p) expected.push_back(p);
  EXPECT_EQ(places(ranking(users[11], "WEEK")), expected) << "place 12: 1-17";
  // This user has no standing, hence no neighbours to add.
  const std::int64_t idle = login("idle");
  EXPECT_EQ(ranking(idle, "WEEK").size(), 10u) << "without points only the top ten";
}

TEST_F(ScoreApi, PointsAndUsedUuidsSurviveARestart) {
  const std::int64_t user = login("d");
  addScore(user, 42);
  // The players and their tokens stay in the fixture, so the calls after the restart still use the
  // id tokens from before it.
  stopServer();
  startServer();
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 42);
  // Logging in again must find the stored user instead of making a new one.
  EXPECT_EQ(login("d"), user);
}

// Every refusal leaves both players' rows as they were: points, names, countries and ids.
TEST_F(ScoreApi, CallsNotOfTheCallersOwnUserAreRefusedAndChangeNothing) {
  const std::int64_t victim = login("victim", "FR");
  const std::int64_t attacker = login("attacker", "US");
  ASSERT_EQ(addScore(victim, 40), 1);
  ASSERT_EQ(addScore(attacker, 10), 1);
  const TestUser& v = owner(victim);
  const TestUser& a = owner(attacker);
  // Whole rows are kept for comparison, so a changed name or googleId shows up as well as changed
  // points.
  const Json before = ranking(victim, "TOTAL");
  ASSERT_EQ(before.size(), 2u);

  Json posing = loginBody(a, "US", "nattacker");
  posing["googleId"] = v.uid;  // the victim's client would take this row for its own
  // The mirror case of `posing`: the device is the other player's while the googleId is the
  // sender's own. Both ids have to match the caller.
  Json halfPosing = loginBody(v, "US", "pwned");
  halfPosing["googleId"] = a.uid;
  // `status` is the HTTP status and `code` the one in the body; both are checked, since the client
  // acts on both.
  struct Case {
    const char* name;
    std::string call;
    Json body;
    std::string authorization;
    long status;
    int code;
  };
  const std::vector<Case> cases = {
      {"points for another's user", "addScore", scoreBody(victim, 50), bearer(a), 403, 7},
      {"another's ranking", "getTopScore", rankingBody(victim, "WEEK"), bearer(a), 403, 7},
      {"login with another's uid", "userLogin", loginBody(v, "US", "pwned"), bearer(a), 403, 7},
      {"own device, another's googleId", "userLogin", posing, bearer(a), 403, 7},
      {"another's device, own googleId", "userLogin", halfPosing, bearer(a), 403, 7},
      {"points without the header", "addScore", scoreBody(victim, 50), "", 401, 6},
      {"ranking without the header", "getTopScore", rankingBody(victim, "WEEK"), "", 401, 6},
      {"login without the header", "userLogin", loginBody(v, "US", "pwned"), "", 401, 6},
      {"a token that is none", "addScore", scoreBody(victim, 50),
       "Authorization: Bearer not.a.token", 401, 6},
      {"an empty token", "addScore", scoreBody(victim, 50), "Authorization: Bearer ", 401, 6},
      {"another scheme", "addScore", scoreBody(victim, 50), "Authorization: Basic " + v.idToken,
       401, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a good signature with its own uuid, so the refusal can come only from the
    // token or from whose user is named.
    const auto r = post(c.call, sign(c.body, clock_->nowMs()), c.authorization);
    EXPECT_EQ(r.status, c.status) << r.body;
    EXPECT_EQ(r.json()["status"].value("code", -1), c.code) << r.body;
    // Checked after every case, so a change is reported under the case that made it.
    EXPECT_EQ(ranking(victim, "TOTAL"), before);
  }
  const auto relogin = send(v, "userLogin", loginBody(v, "FR", "nvictim"));
  EXPECT_EQ(relogin.json()["userId"], victim) << "the victim's account is still the victim's";
  EXPECT_EQ(addScore(victim, 2), 1);
  // The first 40 points plus the 2 just added; none of the 50-point calls counted.
  EXPECT_EQ(ranking(victim, "TOTAL")[0]["userRating"], 42);
}

TEST_F(ScoreApi, TheHeaderSchemeIsReadInAnyCase) {
  const std::int64_t user = login("d");
  // Sent through post() because send() writes the scheme in its usual case.
  const auto r = post("addScore", sign(scoreBody(user, 3), clock_->nowMs()),
                      "Authorization: bEARER " + owner(user).idToken);
  EXPECT_EQ(r.json()["status"]["code"], 1) << r.body;
}

// A refused token spends nothing: the same signed call goes through with a renewed token.
TEST_F(ScoreApi, AnExpiredTokenIsRefusedUntilRenewed) {
  const std::int64_t user = login("d");
  advance(61 * 60 * 1000);  // id tokens live one hour
  // Signed after the clock has moved, so the uuid time is current and the token alone is out of
  // date.
  const Json call = sign(scoreBody(user, 9), clock_->nowMs());
  const auto expired = post("addScore", call, bearer(owner(user)));
  EXPECT_EQ(expired.status, 401) << expired.body;
  EXPECT_EQ(expired.json()["status"]["code"], 6);

  // owner() returns this same stored player, so the second post below carries the new token.
  renew(players_.at("d"));
  // The very same uuid is accepted, which holds only as long as the token is checked before the
  // signature uses it up.
  const auto accepted = post("addScore", call, bearer(owner(user)));
  EXPECT_EQ(accepted.json()["status"]["code"], 1) << accepted.body;
  EXPECT_EQ(ranking(user, "TOTAL")[0]["userRating"], 9);
}

// Accounts kept from before binding have no owner: each is bound at the next login of the
// player whose uid is its deviceId, and keeps its id and points.
TEST_F(ScoreApi, AnAccountFromBeforeBindingIsBoundAtItsOwnersNextLogin) {
  if (testsOnPostgres()) GTEST_SKIP() << "about databases SQLite files kept from older servers";
  // Both players sign up before the server stops, as the uid of `old` goes into the rows written
  // below. The reference stays valid when the second player is added to the map.
  const TestUser& old = player("old");
  const TestUser& stranger = player("stranger");
  // The database file is changed only while no server has it open; the block below closes it again
  // before the next start.
  stopServer();
  {
    auto opened = Sqlite::open(dataDir_ / "quorvel.sqlite");  // the server's database file
    ASSERT_TRUE(opened) << opened.error();
    Sqlite& db = **opened;
    ASSERT_TRUE(db.exec("DROP TABLE score_user").ok());
    // The older table has no column for the owner, so the server has to cope with that when it
    // starts.
    ASSERT_TRUE(db.exec(
        "CREATE TABLE score_user (user_id INTEGER PRIMARY KEY, app_id INTEGER NOT NULL,"
        " device_id TEXT NOT NULL, google_id TEXT NOT NULL, user_name TEXT NOT NULL,"
        " user_city TEXT NOT NULL, photo_url TEXT NOT NULL, UNIQUE (app_id, device_id))").ok());
    // User 7 can be claimed, because its device_id is a real player's uid. User 8 cannot, since no
    // player has its device_id as uid.
    ASSERT_TRUE(db.exec("INSERT INTO score_user VALUES (7, " + std::to_string(kAppId) + ", '" +
                        old.uid + "', '" + old.uid + "', 'old name', 'FR', '')")
                    .ok());
    ASSERT_TRUE(db.exec("INSERT INTO score_user VALUES (8, " + std::to_string(kAppId) +
                        ", 'made-up device', 'made-up device', 'other', 'FR', '')")
                    .ok());
    ASSERT_TRUE(db.exec("INSERT INTO score_points (user_id, points, time_ms) VALUES (7, 30, " +
                        std::to_string(kStartMs) + "), (8, 20, " + std::to_string(kStartMs) + ")")
                    .ok());
  }
  startServer();
  // Even the rightful player is refused at first, because a matching deviceId alone does not make
  // an owner.
  EXPECT_EQ(addScore(old, 7, 5), 7) << "unbound until its owner logs in";
  EXPECT_EQ(send(old, "getTopScore", rankingBody(7, "TOTAL")).status, 403);
  EXPECT_EQ(addScore(stranger, 8, 5), 7);

  const auto r = send(old, "userLogin", loginBody(old, "FR", "new name"));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json()["userId"], 7);
  // The login went through send(), not login(), so the owner is entered by hand for the helpers
  // that take just an id.
  owners_[7] = &old;
  EXPECT_EQ(addScore(7, 5), 1);
  // Binding to one player leaves the user closed to the others.
  EXPECT_EQ(addScore(stranger, 7, 5), 7);

  stopServer();
  startServer();
  EXPECT_EQ(addScore(7, 1), 1) << "the binding is kept";
  const Json rows = ranking(7, "TOTAL");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["userId"], 7);
  // 30 points from the old table, 5 after the binding and 1 after the restart make 36.
  EXPECT_EQ(rows[0]["userRating"], 36);
  EXPECT_EQ(rows[0]["userName"], "new name");
  EXPECT_EQ(rows[1]["userRating"], 20) << "the unclaimed account keeps its points";
}

}  // namespace
}  // namespace qv::server::testing
