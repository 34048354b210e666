/*
 * Pins the exact function name and body of each request builder. One table holds a built call
 * beside what it should equal, and a single loop compares them, so a new builder needs a new row.
 * A second test covers a search made while the token is still empty.
 */
#include "game/online/room_calls.h"

#include <gtest/gtest.h>

namespace qv::game::room_call {
namespace {

using nlohmann::json;

// One row: the label printed on a failure, the built call, and the function name and body expected
// of it.
struct Case {
  const char* what;
  RoomCall call;
  const char* function;
  json body;
};

TEST(RoomCalls, EveryFunctionSendsItsFieldsAndTheToken) {
  // Shared by the game-bound rows, whose bodies must repeat both of its fields.
  const GameAddress game{"R1", "http://db/games"};
  // The builders run while this array is being filled, before the first comparison. Both values of
  // a flag appear, as 0 and 1; a JSON boolean would not compare equal to either number. The row
  // with an array for settings expects {} in its place.
  const Case cases[] = {
      {"public create", onlineRoom_create("t", "Ann", false, {{"rules", 2}, {"maxPlayers", 3}}), "onlineRoom_create",
       {{"token", "t"}, {"name", "Ann"}, {"private_", 0}, {"matchInitData", {{"rules", 2}, {"maxPlayers", 3}}}}},
      {"plain create", onlineRoom_create("t", "Ann", true, json::object()), "onlineRoom_create",
       {{"token", "t"}, {"name", "Ann"}, {"private_", 1}, {"matchInitData", json::object()}}},
      {"create with settings that are no map", onlineRoom_create("t", "Ann", false, json::array()),
       "onlineRoom_create", {{"token", "t"}, {"name", "Ann"}, {"private_", 0}, {"matchInitData", json::object()}}},
      {"public search", onlineRoom_search("t", ""), "onlineRoom_search", {{"token", "t"}, {"CodeOrName", ""}}},
      {"viewer", onlineRoom_viewer("t", "R1"), "onlineRoom_viewer", {{"token", "t"}, {"roomID", "R1"}}},
      {"start request", onlineRoom_startRequest("t", "R1", {"a", "b"}), "onlineRoom_startRequest",
       {{"token", "t"}, {"roomID", "R1"}, {"playerList", {"a", "b"}}}},
      {"accept", onlineRoom_confirmation("t", "R1", true), "onlineRoom_confirmation",
       {{"token", "t"}, {"roomID", "R1"}, {"confirmation", 1}}},
      {"refuse", onlineRoom_confirmation("t", "R1", false), "onlineRoom_confirmation",
       {{"token", "t"}, {"roomID", "R1"}, {"confirmation", 0}}},
      {"start", onlineRoom_start("t", "R1", {{"order", {"a"}}}), "onlineRoom_start",
       {{"token", "t"}, {"roomID", "R1"}, {"initData", {{"order", {"a"}}}}}},
      {"make public", onlineRoom_setPrivate("t", "R1", false), "onlineRoom_setPrivate",
       {{"token", "t"}, {"roomID", "R1"}, {"private_", 0}}},
      {"remove", onlineRoom_remove("t", "R1"), "onlineRoom_remove", {{"token", "t"}, {"roomID", "R1"}}},
      {"exit", onlineRoom_exit("t", "R1"), "onlineRoom_exit", {{"token", "t"}, {"roomID", "R1"}}},
      {"chat", onlineRoom_chat("t", "R1", "hi"), "onlineRoom_chat", {{"token", "t"}, {"roomID", "R1"}, {"msg", "hi"}}},
      {"colour", onlineRoom_setUserInitData("t", "R1", {{"color", 32768}}), "onlineRoom_setUserInitData",
       {{"token", "t"}, {"roomID", "R1"}, {"data", {{"color", 32768}}}}},
      {"jump turn", onlineRoom_game_jumpTurn("t", game, "b"), "onlineRoom_game_jumpTurn",
       {{"token", "t"}, {"roomID", "R1"}, {"game_url", "http://db/games"}, {"newPlayerTurn", "b"}}},
      {"drop player", onlineRoom_game_dropPlayer("t", game, "c"), "onlineRoom_game_dropPlayer",
       {{"token", "t"}, {"roomID", "R1"}, {"game_url", "http://db/games"}, {"player", "c"}}},
      {"game chat", onlineRoom_game_chat("t", game, "gg"), "onlineRoom_game_chat",
       {{"token", "t"}, {"roomID", "R1"}, {"game_url", "http://db/games"}, {"msg", "gg"}}},
      {"game exit", onlineRoom_game_exit("t", game), "onlineRoom_game_exit",
       {{"token", "t"}, {"roomID", "R1"}, {"game_url", "http://db/games"}}},
  };
  // The bodies are compared whole, so an extra key, a missing key or a value of another type fails
  // the row, while the order of keys does not matter.
  for (const Case& c : cases) {
    EXPECT_EQ(c.call.function, c.function) << c.what;
    EXPECT_EQ(c.call.body, c.body) << c.what;
  }
}

TEST(RoomCalls, ACallBeforeTheFirstTokenCarriesAnEmptyToken) {
  const RoomCall call = onlineRoom_search("", "ABCDE");
  // Stops the test if the key is missing: the call is const, and reading an absent key of a const
  // object with [] is not allowed in nlohmann::json.
  ASSERT_TRUE(call.body.contains("token"));
  EXPECT_EQ(call.body["token"], "");
}

}  // namespace
}  // namespace qv::game::room_call
