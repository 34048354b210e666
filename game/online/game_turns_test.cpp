/*
 * Checks the turn and presence decisions on hand-made nodes, mostly through tables whose row name
 * is printed when a case fails. Where a state or an own uid is needed, this client is "A". Times
 * are plain milliseconds set on either side of a limit, so the results do not depend on a real
 * clock.
 */
#include "game/online/game_turns.h"

#include <gtest/gtest.h>

#include "game/online/server_value.h"

namespace qv::game {
namespace {

using nlohmann::json;

// One seat search: the seat order, the players present, the turn holder and the uid expected to
// come next.
struct NextTurnCase {
  const char* name;
  std::vector<std::string> order;
  json players;
  std::string turn;
  std::string expected;
};

// Covers both ways the search gives the turn back: an early return for an empty order or players
// that are no map, and a full round that finds nobody else. For holder "B" gone from A, B, C, the
// search starts at index 1 and takes "C" before it would wrap to "A".
TEST(OnlineRoomsNextTurn, StepsToTheNextPresentSeatAndAlwaysEnds) {
  const std::vector<std::string> abc{"A", "B", "C"};
  const NextTurnCase cases[] = {
      {"next seat", abc, {{"A", 1}, {"B", 1}, {"C", 1}}, "A", "B"},
      {"skips a seat gone", abc, {{"A", 1}, {"C", 1}}, "A", "C"},
      {"wraps round", abc, {{"A", 1}, {"B", 1}, {"C", 1}}, "C", "A"},
      {"the holder alone keeps it", abc, {{"A", 1}}, "A", "A"},
      {"a holder gone passes on", abc, {{"A", 1}, {"C", 1}}, "B", "C"},
      {"a turn outside the order starts before the first seat", abc, {{"B", 1}}, "X", "B"},
      {"an empty order keeps the turn", {}, {{"A", 1}}, "A", "A"},
      {"nobody of the order present keeps the turn", abc, {{"X", 1}}, "A", "A"},
      {"players that are no map keep the turn", abc, json::array(), "A", "A"},
  };
  for (const NextTurnCase& c : cases) {
    EXPECT_EQ(OnlineRooms_nextTurn(c.order, c.players, c.turn), c.expected) << c.name;
  }
}

// `turn` is the holder as seen by client "A"; `jump` and `drops` are the two parts of the expected
// answer.
struct PresenceCase {
  const char* name;
  std::string turn;
  json players;
  bool jump;
  std::vector<std::string> drops;
};

// The rows put a lag exactly on each limit and one millisecond past it: 50000 - 40000 = 10000 does
// not jump, 50000 - 39999 = 10001 does; 50000 - 30000 = 20000 does not drop, 50000 - 29999 = 20001
// does. In the last row "B" lags by 49000, yet nothing is asked because "A" has no key.
TEST(PresenceRequests, GapsAreMeasuredFromTheFreshestTime) {
  const PresenceCase cases[] = {
      {"all fresh", "B", {{"A", 50000}, {"B", 50000}, {"C", 49000}}, false, {}},
      {"holder lags by more than 10 s", "B", {{"A", 50000}, {"B", 39999}, {"C", 50000}}, true, {}},
      {"holder lags by exactly 10 s", "B", {{"A", 50000}, {"B", 40000}, {"C", 50000}}, false, {}},
      {"holder gone", "B", {{"A", 50000}, {"C", 50000}}, true, {}},
      {"my own turn is never jumped", "A", {{"A", 10000}, {"B", 50000}}, false, {}},
      {"a player lags by more than 20 s", "A", {{"A", 50000}, {"B", 50000}, {"C", 29999}}, false, {"C"}},
      {"a player lags by exactly 20 s", "A", {{"A", 50000}, {"B", 50000}, {"C", 30000}}, false, {}},
      // This client's writes fail: its own time falls behind while the others stay fresh.
      {"my writes fail", "B", {{"A", 10000}, {"B", 50000}, {"C", 50000}}, false, {}},
      {"my writes fail on my turn", "A", {{"A", 10000}, {"B", 50000}, {"C", 49000}}, false, {}},
      {"the freshest holder is never jumped", "B", {{"A", 35000}, {"B", 50000}}, false, {}},
      {"a time that is no number is not measured", "B", {{"A", 50000}, {"B", "soon"}}, false, {}},
      {"not seated", "B", {{"B", 1000}, {"C", 50000}}, false, {}},
  };
  for (const PresenceCase& c : cases) {
    // The limits are not set here, so the rows rely on the state's default values; changing those
    // defaults means changing the times in the table.
    GameNodeState state;
    state.myUid = "A";
    state.playerTurn = c.turn;
    state.players = c.players;
    const PresenceRequests asks = presenceRequests(state);
    EXPECT_EQ(asks.jumpTurn, c.jump) << c.name;
    EXPECT_EQ(asks.drops, c.drops) << c.name;
  }
}

TEST(FreshestPresence, IsTheLargestNumberUnderPlayers) {
  // The text under "C" is skipped instead of spoiling the maximum; an empty map and a null value
  // both give none rather than zero.
  EXPECT_EQ(freshestPresence({{"A", 5}, {"B", 9}, {"C", "x"}}), 9);
  EXPECT_EQ(freshestPresence(json::object()), std::nullopt);
  EXPECT_EQ(freshestPresence(json()), std::nullopt);
}

// One state is changed step by step, so each expectation builds on the lines before it and their
// order matters.
TEST(TurnRanOut, OnlyPastTheLimitOnMyTurnWithoutARepeat) {
  GameNodeState state;
  state.myUid = "A";
  state.playerTurn = "A";
  state.limit_ms_moveTime = 25000;
  state.timestamp = 1000;
  // 26000 - 1000 is 25000, exactly the turn length, and the comparison is strict.
  state.timestamp_ref = 26000;
  EXPECT_FALSE(turnRanOut(state, false)) << "exactly the limit";
  // Half a millisecond more is enough, which shows that the clock is compared without rounding to
  // whole milliseconds.
  state.timestamp_ref = 26000.5;
  EXPECT_TRUE(turnRanOut(state, false));
  EXPECT_FALSE(turnRanOut(state, true)) << "a repeat runs";
  state.playerTurn = "B";
  EXPECT_FALSE(turnRanOut(state, false)) << "another's turn";
  state.playerTurn = "A";
  // The answer is tied to the document time of this moment, 1000. It holds the turn only while
  // that time stays the same.
  state.answerTurn();
  EXPECT_FALSE(turnRanOut(state, false)) << "this client wrote its move and waits for the echo";
  // With another document time the answer no longer counts, and the clock, now 25001.5, is past
  // the limit again.
  state.timestamp = 999;
  EXPECT_TRUE(turnRanOut(state, false)) << "an answer to an earlier document does not hold the turn";
  state.timestamp.reset();
  EXPECT_FALSE(turnRanOut(state, false)) << "no time read yet";
}

// The same node is passed twice, with and without its last move, which also shows that the first
// call left the node intact.
TEST(PassedTurnData, PassesTheTurnWithANewTimeAndDropsTheLastMoveWhenAsked) {
  const json node = {{"data",
                      {{"playerTurn", "A"},
                       {"timestamp", 5},
                       {"order", {"A", "B"}},
                       {"data", {{"lastMove", {{"player_uid", "A"}}}, {"match", json::object()}}}}}};
  const auto kept = passedTurnData(node, "B", false);
  ASSERT_TRUE(kept);
  EXPECT_EQ((*kept)["playerTurn"], "B");
  EXPECT_TRUE(isServerTimestampPlaceholder((*kept)["timestamp"]));
  EXPECT_TRUE((*kept)["data"].contains("lastMove"));
  // A field the pass does not touch must survive, since the result replaces the whole document.
  EXPECT_EQ((*kept)["order"], node["data"]["order"]);
  const auto dropped = passedTurnData(node, "B", true);
  ASSERT_TRUE(dropped);
  EXPECT_FALSE((*dropped)["data"].contains("lastMove"));
  // Only the last move goes; the board beside it stays.
  EXPECT_TRUE((*dropped)["data"].contains("match"));
  // A node without "data" gives no document to write.
  EXPECT_FALSE(passedTurnData({{"players", json::object()}}, "B", true));
}

TEST(RematchData, NamesTheNewRoomWithANewTime) {
  const json data = rematchData("R2D2X");
  EXPECT_EQ(data["newRoomID"], "R2D2X");
  EXPECT_TRUE(isServerTimestampPlaceholder(data["timestamp"]));
}

// The argument is the player map before the departure, so two entries mean one player remains. A
// null copy counts as zero entries and also answers true.
TEST(AloneAfterOneLeft, TwoPlayersLeaveOneAloneThreeDoNot) {
  EXPECT_TRUE(aloneAfterOneLeft({{"A", 1}, {"B", 1}}));
  EXPECT_FALSE(aloneAfterOneLeft({{"A", 1}, {"B", 1}, {"C", 1}}));
  EXPECT_TRUE(aloneAfterOneLeft(json()));
}

// A missing "match" and an empty one both count as fresh, but the inner "data" map must exist: the
// rematch document in the last line has none and is not a deal.
TEST(IsFreshDeal, ADealWithoutABoardIsFresh) {
  EXPECT_TRUE(isFreshDeal({{"data", {{"A", {{"hand", json::array()}}}}}}));
  EXPECT_TRUE(isFreshDeal({{"data", {{"match", json::object()}}}}));
  EXPECT_FALSE(isFreshDeal({{"data", {{"match", {{"dominoe", "66"}}}}}}));
  EXPECT_FALSE(isFreshDeal({{"newRoomID", "R"}}));
}

struct UpdateCase {
  const char* name;
  json node;
  MatchUpdate::Kind kind;
};

// The three kinds of document share one base and differ in the last move, so the kind turns on who
// made it. A base without any last move is applied.
TEST(MatchUpdateOf, FollowsARematchSkipsMyOwnMoveAndAppliesTheRest) {
  const json doc = {{"playerTurn", "B"}, {"order", {"A", "B"}}};
  json mine = doc;
  // Indexing creates the missing inner "data" map on the way.
  mine["data"]["lastMove"] = {{"player_uid", "A"}};
  json theirs = doc;
  theirs["data"]["lastMove"] = {{"player_uid", "B"}};
  const UpdateCase cases[] = {
      {"rematch", {{"data", {{"timestamp", 1}, {"newRoomID", "ROOM2"}}}}, MatchUpdate::Kind::FollowRematch},
      {"a rematch without a room id", {{"data", {{"newRoomID", ""}}}}, MatchUpdate::Kind::Nothing},
      {"my own move", {{"data", mine}}, MatchUpdate::Kind::OwnMove},
      {"another's move", {{"data", theirs}}, MatchUpdate::Kind::Apply},
      {"a pass without a last move", {{"data", doc}}, MatchUpdate::Kind::Apply},
      {"no document", {{"players", json::object()}}, MatchUpdate::Kind::Nothing},
  };
  for (const UpdateCase& c : cases) EXPECT_EQ(matchUpdateOf(c.node, "A").kind, c.kind) << c.name;
  // These two lines pick rows by index, 0 for the rematch and 3 for another's move, so a row
  // inserted before them shifts what is checked.
  EXPECT_EQ(matchUpdateOf(cases[0].node, "A").newRoomID, "ROOM2");
  EXPECT_EQ(matchUpdateOf(cases[3].node, "A").data, theirs);
}

}  // namespace
}  // namespace qv::game
