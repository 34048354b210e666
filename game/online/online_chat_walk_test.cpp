/*
 * Runs a table of chat lists through Online_Chat_walk, one test per row, with the local player
 * fixed as "me". A row gives the list and the remembered pair, then the messages expected in
 * toShow and the pair expected afterwards. The rows cover lists with nothing to read, the stop at
 * the remembered pair, own messages and malformed entries.
 */
#include "game/online/online_chat_walk.h"

#include <gtest/gtest.h>

namespace qv::game {
namespace {

using nlohmann::json;
using Msgs = std::vector<OnlineChatMessage>;

// Both inner pairs start with a string, so nlohmann/json builds an object from the braces rather
// than an array.
json message(const char* player, const char* msg) { return {{"player", player}, {"msg", msg}}; }

struct WalkCase {
  const char* name;
  // Raw JSON rather than a vector of messages, so a row can hold null, an object or broken
  // entries.
  json chat;
  const char* lastPlayer;
  const char* lastMsg;
  Msgs shown;
  const char* newLastPlayer;
  const char* newLastMsg;
};

class OnlineChatWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(OnlineChatWalkTest, ShowsWhatCameAfterTheLastShownAndRemembersTheNewest) {
  const WalkCase& c = GetParam();
  const OnlineChatWalk walk = Online_Chat_walk(c.chat, c.lastPlayer, c.lastMsg, "me");
  EXPECT_EQ(walk.toShow, c.shown);
  EXPECT_EQ(walk.last_player, c.newLastPlayer);
  EXPECT_EQ(walk.last_msg, c.newLastMsg);
}

// In the last row 42 and the entry without "msg" are skipped before the pair is set, so c, Bye
// becomes the newest; the numeric "player" is skipped next and b, Hi ends the walk. The row names
// become test names, which GoogleTest wants unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, OnlineChatWalkTest,
    ::testing::Values(
        WalkCase{"NoList", json(), "b", "Hi", {}, "b", "Hi"},
        WalkCase{"EmptyList", json::array(), "b", "Hi", {}, "b", "Hi"},
        WalkCase{"NotAList", json::object({{"0", message("b", "Hi")}}), "", "", {}, "", ""},
        WalkCase{"NewestIsTheLastShown",
                 json::array({message("b", "Hi"), message("c", "Bye")}), "b", "Hi", {}, "b", "Hi"},
        WalkCase{"TwoNewFromTwoPlayers",
                 json::array({message("c", "emoji_3"), message("b", "Nice"), message("b", "Hi")}), "b", "Hi",
                 {{"c", "emoji_3"}, {"b", "Nice"}}, "c", "emoji_3"},
        WalkCase{"NothingShownYetShowsTheWholeList",
                 json::array({message("c", "Bye"), message("b", "Hi")}), "", "", {{"c", "Bye"}, {"b", "Hi"}}, "c",
                 "Bye"},
        WalkCase{"OwnMessagesAreNeverShown",
                 json::array({message("me", "Move!!"), message("b", "Oops"), message("me", "Hello")}), "", "",
                 {{"b", "Oops"}}, "me", "Move!!"},
        WalkCase{"ARepeatOfTheLastShownRightAfterItIsNotShown",
                 json::array({message("b", "Hi"), message("b", "Hi")}), "b", "Hi", {}, "b", "Hi"},
        WalkCase{"TheSameTextFromAnotherSenderIsNew",
                 json::array({message("c", "Hi"), message("b", "Hi")}), "b", "Hi", {{"c", "Hi"}}, "c", "Hi"},
        WalkCase{"LastShownNoLongerListedShowsAll",
                 json::array({message("c", "No"), message("b", "Hehe")}), "b", "Gone", {{"c", "No"}, {"b", "Hehe"}},
                 "c", "No"},
        WalkCase{"BrokenEntriesArePassedOver",
                 json::array({42, json::object({{"player", "c"}}), message("c", "Bye"),
                              json::object({{"player", 1}, {"msg", "x"}}), message("b", "Hi")}),
                 "b", "Hi", {{"c", "Bye"}}, "c", "Bye"}),
    [](const ::testing::TestParamInfo<WalkCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qv::game
