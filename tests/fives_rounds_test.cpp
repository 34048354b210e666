// All Fives: a round that ends with an empty hand is scored by the round-end pop-up, the next round
// is dealt to the round's winner, and the match ends once a seat reaches 100.

#include <gtest/gtest.h>

#include "game/match/popup_dominoes_fives_round_end.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/rules/hand_end.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

TEST(FivesRounds, EveryEmptiedHandIsScoredUntilASeatReaches100) {
  ClientGame client;
  client.autoplay();
  client.openMatch(cpuMatch(rules::Rules::AllFives, "{}",
                            {handOf({"55", "01", "02", "03", "04", "06", "11"}),
                             handOf({"12", "13", "14", "15", "16", "22", "23"})}));
  int roundsScored = 0;
  while (!client.exists<Popup_Dominoes_winner>()) {
    ASSERT_TRUE(client.stepUntil(
        [&] { return client.exists<Popup_Dominoes_Fives_roundEnd>() || client.exists<Popup_Dominoes_winner>(); }, 20000));
    if (client.exists<Popup_Dominoes_winner>()) break;
    const rules::MatchState ended = client.controller()->state;
    const rules::RoundScore score = rules::Dominoes_Fives_roundEnd_score(ended);
    ASSERT_TRUE(ended.isSeat(score.winner));
    EXPECT_TRUE(ended.seats[score.winner].hand.empty());
    ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Popup_Dominoes_Fives_roundEnd>(); }, 400));
    const rules::MatchState next = client.controller()->state;
    EXPECT_EQ(next.seats[score.winner].points, ended.seats[score.winner].points + score.gain);
    for (int seat = 0; seat < next.validSeatCount(); ++seat) {
      if (seat != score.winner) {
        EXPECT_EQ(next.seats[seat].points, ended.seats[seat].points);
      }
      EXPECT_EQ(next.seats[seat].hand.size(), 7) << "a fresh round deals seven tiles each";
    }
    if (!client.exists<Popup_Dominoes_winner>()) {
      EXPECT_TRUE(next.match.empty());
      EXPECT_EQ(next.playerTurn, score.winner);
    }
    ++roundsScored;
  }
  EXPECT_GE(roundsScored, 1);
  const Dominoes_controller& match = *client.controller();
  const int winner = match.state.seatOf(client.find<Popup_Dominoes_winner>()->uid);
  ASSERT_TRUE(match.state.isSeat(winner));
  EXPECT_GE(match.state.seats[winner].points, 100);
}

// The local seat at 95 plays its last tile; the 24 pips left in the CPU's hand round to 25.
TEST(FivesRounds, ARoundThatCarriesTheWinnerPast100EndsTheMatch) {
  ClientGame client;
  playTheLastFivesTile(client, 95);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(client.exists<Popup_Dominoes_Fives_roundEnd>());
  EXPECT_FALSE(client.exists<Popup_Dominoes_winner>());
  ASSERT_TRUE(client.stepUntil([&] { return client.exists<Popup_Dominoes_winner>(); }, 400));
  EXPECT_FALSE(client.exists<Popup_Dominoes_Fives_roundEnd>());
  EXPECT_EQ(client.find<Popup_Dominoes_winner>()->uid, kVsCpuLocalId);
  EXPECT_EQ(client.controller()->state.seats[0].points, 120);
}

}  // namespace
}  // namespace qv::game::testing
