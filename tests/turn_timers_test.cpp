// The turn cycle's delays: the first turn waits for the start sign, the local turn starts a third of
// a second after the document that gives it, a CPU seat moves 2 seconds after its turn starts.

#include <gtest/gtest.h>

#include <functional>

#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

// Frames stepped until `done` holds; -1 when it does not within `limit`.
int framesUntil(ClientGame& client, const std::function<bool()>& done, int limit = 200) {
  for (int n = 1; n <= limit; ++n) {
    client.frames(1);
    if (done()) return n;
  }
  return -1;
}

class TurnTimers : public ::testing::Test {
 protected:
  // Draw, two seats; the local hand opens with "66", the CPU's with "55".
  rules::MatchState deal(int turn) {
    return cpuMatch(rules::Rules::Draw, "{}",
                    {handOf({"66", "56", "13", "14", "15", "16", "04"}), handOf({"55", "45", "02", "03", "12", "23", "46"})},
                    turn);
  }
  std::function<bool()> nextDocument() {
    last_ = client.controller()->document;
    return [this] { return client.controller()->document != last_; };
  }

  ClientGame client;

 private:
  nlohmann::json last_;
};

TEST_F(TurnTimers, LocalOpenerWaitsForTheStartSignThenTheCpuAnswersAfterTwoSeconds) {
  client.openMatch(deal(0));
  EXPECT_EQ(framesUntil(client, [&] { return client.anyLit(); }), Dominoes_player::kFirstTurnFrames);
  EXPECT_TRUE(client.handTile("66")->playable());
  EXPECT_FALSE(client.handTile("56")->playable()) << "the opening proposal offers the highest double only";

  auto localMoved = nextDocument();
  client.game().script().drag({{client.handTile("66")->x, client.handTile("66")->y}, {360, 500}});
  ASSERT_GT(framesUntil(client, localMoved), 0);
  ASSERT_NE(client.boardTile("66"), nullptr);
  auto cpuMoved = nextDocument();
  EXPECT_EQ(framesUntil(client, cpuMoved), Dominoes_player_cpu::kTurnFrames);
  EXPECT_NE(client.boardTile("46"), nullptr) << "the CPU plays the one tile that fits";
}

TEST_F(TurnTimers, CpuOpenerWaitsForTheStartSignThenTheLocalTurnStartsAfterTenFrames) {
  client.openMatch(deal(1));
  auto cpuMoved = nextDocument();
  EXPECT_EQ(framesUntil(client, cpuMoved), Dominoes_player::kFirstTurnFrames);
  EXPECT_NE(client.boardTile("55"), nullptr);
  EXPECT_FALSE(client.anyLit());
  EXPECT_EQ(framesUntil(client, [&] { return client.anyLit(); }), Dominoes_player_you::kTurnFrames);
  EXPECT_TRUE(client.handTile("56")->playable());
  EXPECT_FALSE(client.handTile("13")->playable());
}

}  // namespace
}  // namespace qv::game::testing
