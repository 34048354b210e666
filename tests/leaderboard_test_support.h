#pragma once
// The leaderboard against the embedded server: other players who exist only at the score
// service (signed up, logged in and given points over plain HTTP, each with a public record),
// and what the open leaderboard shows.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/score_hash.h"
#include "game/ranking/leaderboard_holder.h"
#include "game/ranking/score_bodies.h"
#include "game/ranking/score_uuid.h"
#include "server/testing/test_client.h"
#include "tests/points_test_support.h"

namespace qv::game::testing {

using qv::server::testing::httpRequest;

class LeaderboardTest : public PointsTest {
 protected:
  struct Rival {
    std::string uid;
    std::string idToken;
    std::int64_t userId = 0;
  };

  // A player of `country` with `points` this week, whose public record names `photo`.
  Rival rival(const std::string& name, const std::string& country, std::int64_t points,
              const std::string& photo = "Spr_profile_2") {
    Rival r;
    const auto signUp = httpRequest("POST", base() + "/auth/v1/accounts:signUp?key=test",
                                    R"({"returnSecureToken":true})", {"Content-Type: application/json"});
    EXPECT_EQ(signUp.status, 200) << signUp.body;
    r.uid = signUp.json().value("localId", "");
    r.idToken = signUp.json().value("idToken", "");
    const auto record = httpRequest("PUT", base() + "/db/main/Users/" + r.uid + ".json?auth=" + r.idToken,
                                    json{{"nickname", name}, {"photo", photo}}.dump(),
                                    {"Content-Type: application/json"});
    EXPECT_EQ(record.status, 200) << record.body;
    r.userId = scoreCall(r, "userLogin", scoreLoginBody(r.uid, country, name)).value("userId", std::int64_t{-1});
    EXPECT_GT(r.userId, 0);
    if (points > 0) addPoints(r, points);
    return r;
  }

  void addPoints(const Rival& r, std::int64_t points) {
    const json reply = scoreCall(r, "addScore", addScoreBody(r.userId, points));
    EXPECT_EQ(reply["status"].value("code", -1), 1) << reply.dump();
  }

  // `count` players of `country` with points from `highest` down, `step` apart.
  void rivals(int count, const std::string& country, std::int64_t highest, std::int64_t step) {
    for (int i = 0; i < count; ++i) rival("Rival " + std::to_string(i + 1), country, highest - step * i);
  }

  // The open leaderboard's list as places, a separator as 0.
  static std::vector<std::int64_t> shownPlaces(TestClient& client) {
    std::vector<std::int64_t> places;
    auto board = client.game->world().find<Leaderboard>();
    if (!board) return places;
    for (const auto& item : board->list) {
      if (const auto* row = dynamic_cast<const Leaderboard_holder*>(item.get())) {
        places.push_back(row->userPlace);
      } else if (dynamic_cast<const Leaderboard_holder_separation*>(item.get())) {
        places.push_back(0);
      }
    }
    return places;
  }

  static std::vector<std::int64_t> placesFrom(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> places;
    for (std::int64_t p = first; p <= last; ++p) places.push_back(p);
    return places;
  }

  // The row entity of `name` in the open leaderboard, or nullptr.
  static Leaderboard_holder* rowOf(TestClient& client, const std::string& name) {
    Leaderboard_holder* found = nullptr;
    client.game->world().each<Leaderboard_holder>([&](Leaderboard_holder& row) {
      if (row.userName == name) found = &row;
    });
    return found;
  }

  // Asks for a ranking as the client and waits until its rows are in the leaderboard.
  void showRanking(TestClient& client, const std::string& period, const std::string& country) {
    as(client, [&] { Leaderboard_getTopScore(period, country); });
    ASSERT_TRUE(stepUntil([&] { return !shownPlaces(client).empty(); }));
  }

  // Steps until the leaderboard has slid in and its rows have set themselves up.
  void awaitShown(TestClient& client) {
    ASSERT_TRUE(stepUntil([&] {
      auto board = client.game->world().find<Leaderboard>();
      return board && !board->paused && board->scroll && board->goingToCenter == false;
    }));
    stepFrames(2);
  }

 private:
  json scoreCall(const Rival& r, const std::string& call, json body) {
    const std::string uuid = scoreUuid(serverNowMs(), ++serial_);
    body["uuid"] = uuid;
    body["hash"] = qv::scoreHash(uuid, kSecret);
    const auto reply = httpRequest("POST", base() + "/scoreapi2/service/scoreapi/" + call, body.dump(),
                                   {"Content-Type: application/json", "Accept: application/json",
                                    "Authorization: Bearer " + r.idToken});
    EXPECT_EQ(reply.status, 200) << call << ": " << reply.body;
    return reply.json();
  }

  std::uint64_t serial_ = 0;
};

}  // namespace qv::game::testing
