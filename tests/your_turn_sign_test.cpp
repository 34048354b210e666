// The your-turn sign lasts as long as the local turn: a move made before it enters keeps it out, a
// move made while it is shown sends it off at once, and it never shares the centre with the
// blocked-game sign.

#include <gtest/gtest.h>

#include "game/match/game_vizual_inout.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

// Sliding out from the centre takes 18 frames at a fifth of the way per frame.
constexpr int kGoneWithin = 20;

class YourTurnSign : public ::testing::Test {
 protected:
  // Draw, two seats, the local seat opens with "66".
  void openDraw() {
    client.openMatch(cpuMatch(rules::Rules::Draw, "{}",
                              {handOf({"66", "56", "13", "14", "15", "16", "04"}),
                               handOf({"55", "45", "02", "03", "12", "23", "46"})}));
    ASSERT_TRUE(client.stepUntil([&] { return client.anyLit(); }));
  }
  void playOpener() {
    const Dominoe_hand* h = client.handTile("66");
    ASSERT_NE(h, nullptr);
    client.game().script().drag({{h->x, h->y}, {360, 500}});
    client.playScript();
    ASSERT_NE(client.boardTile("66"), nullptr);
  }
  Game_yourTurn* sign() { return client.find<Game_yourTurn>(); }
  bool signShown() { return sign() && !sign()->paused; }

  ClientGame client;
};

TEST_F(YourTurnSign, AMoveBeforeItEntersKeepsItOut) {
  openDraw();
  ASSERT_NE(sign(), nullptr);
  ASSERT_TRUE(sign()->paused) << "the sign waits a second before it enters";
  playOpener();
  EXPECT_EQ(sign(), nullptr);
  for (int f = 0; f < Game_yourTurn::kEnterAfter * 2; ++f) {
    client.frames(1);
    ASSERT_FALSE(signShown()) << "frame " << f << " after the move";
  }
}

TEST_F(YourTurnSign, AMoveWhileItIsShownSendsItOff) {
  openDraw();
  ASSERT_TRUE(client.stepUntil([&] { return signShown(); }, Game_yourTurn::kEnterAfter + 2));
  client.frames(5);
  ASSERT_TRUE(signShown());
  playOpener();
  EXPECT_TRUE(sign() == nullptr || sign()->exit_);
  client.frames(kGoneWithin);
  EXPECT_EQ(sign(), nullptr);
}

// Block, two seats: the local "66" closes both ends while the your-turn sign is shown.
TEST_F(YourTurnSign, NeverStacksWithTheBlockedGameSign) {
  client.openMatch(cpuMatch(rules::Rules::Block, R"({"0":"56","L":"5","R":"6"})",
                            {handOf({"66", "00", "01", "02", "03", "04", "11"}),
                             handOf({"12", "13", "14", "22", "23", "24"})}));
  ASSERT_TRUE(client.stepUntil([&] { return signShown(); }, Dominoes_player::kFirstTurnFrames + 40));
  const Dominoe_game* origin = client.boardTile("56");
  ASSERT_NE(origin, nullptr);
  client.dragTileOnto("66", origin->x + 150, origin->y);
  ASSERT_TRUE(client.exists<Game_blockedGame>());
  EXPECT_EQ(sign(), nullptr);
  while (client.exists<Game_blockedGame>()) {
    client.frames(1);
    ASSERT_FALSE(client.exists<Game_yourTurn>());
  }
}

}  // namespace
}  // namespace qv::game::testing
