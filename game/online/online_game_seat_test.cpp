/*
 * Checks the kept seat through real files written by test games, and the two pure tests of a seat
 * and of a node. Seats go through a write and a read, damaged files are planted by hand, and
 * unusable seats are tried both through OnlineGameSeat_keep and around it. The last test needs no
 * game, as it judges JSON nodes alone.
 */
#include "game/online/online_game_seat.h"

#include <gtest/gtest.h>

#include "engine/io/protected_file.h"
#include "game/testing/test_game.h"

namespace qv::game {
namespace {

using testing::TestGame;

const OnlineGameSeat kSeat{"AB3K9", "http://127.0.0.1:8080/db/games"};

TEST(OnlineGameSeat, AKeptSeatReadsBackAfterARestart) {
  ScratchFolder folder;
  {
    // The inner scope ends the first game before the second opens the same folder, which stands
    // for the restart.
    TestGame first(folder.path().string());
    ASSERT_TRUE(OnlineGameSeat_keep(first.game(), kSeat));
  }
  TestGame again(folder.path().string());
  EXPECT_EQ(OnlineGameSeat_kept(again.game()), kSeat);
  OnlineGameSeat_forget(again.game());
  EXPECT_EQ(OnlineGameSeat_kept(again.game()), std::nullopt);
  EXPECT_FALSE(again->files().exists(kOnlineGameSeatFile));
}

TEST(OnlineGameSeat, ADamagedOrForeignFileReadsAsNone) {
  struct Case {
    const char* what;
    std::string content;
  };
  // The hand-edited row holds a seat that would pass OnlineGameSeat_isUsable, so its refusal
  // cannot come from the id or the address.
  const std::vector<Case> cases = {
      {"cut short", "{\"roomID\":\"AB"},
      {"not JSON", "\x01\x02garbage"},
      {"edited by hand", R"({"values":{"roomID":"AB3K9","game_url":"http://x/db/games"},"check":"0"})"},
  };
  for (const auto& c : cases) {
    TestGame g;
    ASSERT_TRUE(g->files().writeText(kOnlineGameSeatFile, c.content));
    EXPECT_EQ(OnlineGameSeat_kept(g.game()), std::nullopt) << c.what;
  }
}

TEST(OnlineGameSeat, OnlyUsableSeatsAreKeptOrRead) {
  struct Case {
    OnlineGameSeat seat;
    bool usable;
  };
  // The refused rows spoil one field and leave the other good, so a failure points at one rule; 65
  // letters is one past the longest id.
  const std::vector<Case> cases = {
      {kSeat, true},
      {{"-Nx_9a", "https://games.example/db/games"}, true},
      {{"", kSeat.game_url}, false},
      {{"AB3K9", ""}, false},
      {{"AB/K9", kSeat.game_url}, false},
      {{"AB3K9", "file:///etc/passwd"}, false},
      {{std::string(65, 'A'), kSeat.game_url}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnlineGameSeat_isUsable(c.seat), c.usable) << c.seat.roomID << " " << c.seat.game_url;
    TestGame g;
    EXPECT_EQ(OnlineGameSeat_keep(g.game(), c.seat), c.usable);
    // A well-checked file that holds an unusable seat is no seat either.
    KeyValueMap map;
    map.set("roomID", c.seat.roomID);
    map.set("game_url", c.seat.game_url);
    // Writes past OnlineGameSeat_keep with the same file name and key, so the reader's own test of
    // the seat has to refuse it.
    ASSERT_TRUE(saveProtected(g->files(), kOnlineGameSeatFile, map, g->setting("file_key")));
    EXPECT_EQ(OnlineGameSeat_kept(g.game()).has_value(), c.usable) << c.seat.roomID;
  }
}

TEST(OnlineGameSeat, TheSeatIsStillHeldOnlyWhileTheNodeListsThePlayer) {
  using nlohmann::json;
  struct Case {
    json node;
    bool listed;
  };
  const std::vector<Case> cases = {
      {{{"players", {{"me", 1}, {"you", 2}}}, {"data", json::object()}}, true},
      {{{"players", {{"you", 2}}}}, false},
      {{{"data", json::object()}}, false},
      {{{"players", json::array({"me"})}}, false},
      {nullptr, false},
      {"me", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OnlineGameSeat_stillListed(c.node, "me"), c.listed) << c.node;
  // Even a node with an empty key under "players" does not list an empty uid.
  EXPECT_FALSE(OnlineGameSeat_stillListed({{"players", {{"", 1}}}}, ""));
}

}  // namespace
}  // namespace qv::game
