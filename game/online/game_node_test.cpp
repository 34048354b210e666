/*
 * Checks which signals a node raises, in what order, and what the state holds at that moment. The
 * recorder refers to the fixture's own state, so it can note the current user id and player count
 * as each signal arrives. Tests that look at a second node clear the recorded signals after the
 * first.
 */
#include "game/online/game_node.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qv::game {
namespace {

using nlohmann::json;
namespace sig = game_signal;

// What a reaction sees when its signal is raised.
class Recorder : public GameNodeReactions {
 public:
  explicit Recorder(const GameNodeState& state) : state_(state) {}
  void gameSignal(int signal) override {
    // The id is copied at once, since the next departure or request overwrites var_change.
    signals.emplace_back(signal, state_.var_change);
    if (signal == sig::kPlayerLeft) countsSeenOnLeave.push_back(state_.players.size());
  }
  void turnTaken() override { ++turnsTaken; }
  void gameChat(const json& messages) override { chats.push_back(messages); }

  std::vector<int> numbers() const {
    std::vector<int> out;
    for (const auto& [n, key] : signals) out.push_back(n);
    return out;
  }

  std::vector<std::pair<int, std::string>> signals;
  std::vector<std::size_t> countsSeenOnLeave;
  std::vector<json> chats;
  int turnsTaken = 0;

 private:
  const GameNodeState& state_;
};

json node(const std::string& turn, double timestamp, json players) {
  return {{"data", {{"playerTurn", turn}, {"timestamp", timestamp}, {"order", {"A", "B", "C"}}}},
          {"players", std::move(players)}};
}

class GameNodeTest : public ::testing::Test {
 protected:
  GameNodeTest() { state.myUid = "A"; }
  // Plays the controller's part by clearing firstRead after the node. Without that, later nodes
  // would never report a turn, a document or a departure.
  void apply(const json& n) {
    applyGameNode(state, n, recorder);
    state.firstRead = false;
  }
  GameNodeState state;
  // Declared after the state, because it binds to it on construction.
  Recorder recorder{state};
};

TEST_F(GameNodeTest, TheFirstReadTakesTheTurnAndTheClockButReportsNoChange) {
  apply(node("A", 1000, {{"A", 1000}, {"B", 1000}}));
  // Only the refresh is expected, although turn and time were both taken: a first read has nothing
  // to compare with.
  EXPECT_EQ(recorder.numbers(), std::vector<int>{sig::kPlayersRefreshed});
  EXPECT_EQ(state.playerTurn, "A");
  EXPECT_TRUE(state.iCanMove);
  EXPECT_EQ(state.timestamp, 1000);
  EXPECT_EQ(state.turnClock(), 0);
  EXPECT_EQ(state.players.size(), 2u);
}

TEST_F(GameNodeTest, ANewTurnAndANewDocumentAreReportedAndRestartTheClock) {
  apply(node("A", 1000, {{"A", 1000}, {"B", 1000}}));
  // Moves the clock to 8000 ms, so that the later reading of 0 proves a restart.
  state.timestamp_ref = 9000;
  recorder.signals.clear();
  apply(node("B", 2000, {{"A", 2000}, {"B", 2000}}));
  EXPECT_EQ(recorder.numbers(), (std::vector<int>{sig::kTurnChanged, sig::kDocumentWritten, sig::kPlayersRefreshed}));
  EXPECT_FALSE(state.iCanMove);
  // The first node counts as well: "" to "A", then "A" to "B".
  EXPECT_EQ(recorder.turnsTaken, 2);
  EXPECT_EQ(state.turnClock(), 0);
  // The same node again changes nothing.
  recorder.signals.clear();
  apply(node("B", 2000, {{"A", 2000}, {"B", 2000}}));
  EXPECT_EQ(recorder.numbers(), std::vector<int>{sig::kPlayersRefreshed});
}

TEST_F(GameNodeTest, PlayersGoneAreMeasuredAgainstThePreviousCopy) {
  apply(node("A", 1000, {{"A", 1000}, {"B", 1000}, {"C", 1000}}));
  recorder.signals.clear();
  apply(node("A", 1000, {{"A", 1000}}));
  // The refresh still carries "C" because var_change keeps the id of the last departure.
  EXPECT_EQ(recorder.signals, (std::vector<std::pair<int, std::string>>{
                                  {sig::kPlayerLeft, "B"}, {sig::kPlayerLeft, "C"}, {sig::kPlayersRefreshed, "C"}}));
  // Both departures see the three players of before: neither alone makes this player alone.
  EXPECT_EQ(recorder.countsSeenOnLeave, (std::vector<std::size_t>{3, 3}));
  EXPECT_EQ(state.players, (json{{"A", 1000}}));
}

TEST_F(GameNodeTest, ANodeWithoutPlayersReportsEveryKnownPlayerGone) {
  apply(node("A", 1000, {{"A", 1000}, {"B", 1000}}));
  recorder.signals.clear();
  json bare = node("A", 1000, {});
  // Removes the key itself, which must count as everybody having left, not as nothing to compare.
  bare.erase("players");
  apply(bare);
  EXPECT_EQ(recorder.numbers(), (std::vector<int>{sig::kPlayerLeft, sig::kPlayerLeft, sig::kPlayersRefreshed}));
  EXPECT_TRUE(state.players.empty());
}

TEST_F(GameNodeTest, ASilentTurnHolderIsJumpedAndASilentPlayerDropped) {
  // Beside A's 40000, B is 15000 ms behind, between the limits of 10000 and 20000, and C is 21000
  // behind, past both. So B, who holds the turn, is jumped but not dropped, while C is dropped.
  apply(node("B", 1000, {{"A", 40000}, {"B", 25000}, {"C", 19000}}));
  EXPECT_EQ(recorder.signals, (std::vector<std::pair<int, std::string>>{
                                  {sig::kPlayersRefreshed, ""}, {sig::kJumpTurn, "B"}, {sig::kDropPlayer, "C"}}));
}

TEST_F(GameNodeTest, TheChatIsCopiedAsAListOfMaps) {
  json n = node("A", 1000, {{"A", 1000}});
  // The bare 7 is not a map and must be missing from the copy.
  n["chat"] = json::array({{{"player", "B"}, {"msg", "Hi"}}, 7});
  apply(n);
  ASSERT_EQ(recorder.chats.size(), 1u);
  EXPECT_EQ(recorder.chats[0], json::array({{{"player", "B"}, {"msg", "Hi"}}}));
}

TEST_F(GameNodeTest, SomethingThatIsNoNodeChangesNothing) {
  // Neither null nor an array is an object, so applyGameNode() returns before its first signal.
  apply(json());
  apply(json::array());
  EXPECT_TRUE(recorder.signals.empty());
  EXPECT_TRUE(state.playerTurn.empty());
}

TEST(GameNodeSeats, OnlyAKeyUnderPlayersSeatsAPlayer) {
  EXPECT_TRUE(gameNodeSeats({{"players", {{"A", 1}}}}, "A"));
  EXPECT_FALSE(gameNodeSeats({{"players", {{"A", 1}}}}, "B"));
  // Being listed in the document's "order" does not seat a player.
  EXPECT_FALSE(gameNodeSeats({{"data", {{"order", {"A"}}}}}, "A"));
  EXPECT_FALSE(gameNodeSeats(json(), "A"));
  // The empty key is present, yet an empty id is refused.
  EXPECT_FALSE(gameNodeSeats({{"players", {{"", 1}}}}, ""));
}

}  // namespace
}  // namespace qv::game
