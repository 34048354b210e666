// A move that leaves no one able to play: the blocked-game sign, then the count of the pips left,
// then the winner (Draw and Block) or the next round (All Fives).

#include <gtest/gtest.h>

#include <optional>

#include "game/match/popup_dominoes_blocked_game_points.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/rules/cpu.h"
#include "game/rules/deal.h"
#include "game/rules/hand_end.h"
#include "game/rules/move_path.h"
#include "game/match/game_vizual_inout.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

// A CPU-against-CPU position, found by seed, in which the local seat (seat 0) holds the turn and
// the tile the CPU would play for it, without drawing, blocks the hand.
std::optional<rules::MatchState> positionBeforeABlock(rules::Rules rules, int players) {
  // The seat ids are the ones the client gives a CPU match of this size, so the position found
  // here can be opened by it unchanged.
  const std::vector<std::string> ids(cpuMatchIds(players));
  // Seeds run upwards from 1 to 4999 and one generator both deals and drives the CPU, so a run of
  // the test finds the same position as the last one did.
  for (std::uint64_t seed = 1; seed < 5000; ++seed) {
    rules::Xoshiro256 random(seed);
    auto dealt = rules::Dominoes_deal(rules, ids, random);
    // A deal or a first reading that fails ends the whole search, while a move that fails further
    // down only gives up the current seed.
    if (!dealt) return std::nullopt;
    auto got = rules::Dominoes_recv(dealt.value(), rules::Dominoe_getGame(dealt.value()));
    if (!got) return std::nullopt;
    rules::MatchState state = got->state;
    // The hand is played until it ends in some way or 60 moves have gone by, which bounds a seed
    // that leads nowhere.
    for (int move = 0; move < 60 && got->end.end == rules::HandEnd::NextTurn; ++move) {
      // Copied before the CPU's turn is worked out and applied, because the caller needs the table
      // as it stood with the blocking tile still in the hand.
      const rules::MatchState before = state;
      rules::CpuTurn turn = rules::Dominoes_player_cpu_turn(state, random);
      rules::Dominoes_player_cpu_draw(state, turn);
      auto next = rules::Dominoes_Move(state, turn.move);
      if (!next) break;
      got = rules::Dominoes_recv(state, next->document);
      if (!got) break;
      // The block must come from a tile seat 0 laid out of the hand it already held. A turn that
      // drew first or passed is turned down, since the position returned would then not be one
      // tile away from the block.
      if (got->end.end == rules::HandEnd::Blocked && before.playerTurn == 0 && turn.drawn.empty() && !turn.move.isPass())
        return before;
      state = got->state;
    }
  }
  return std::nullopt;
}

// The rule set also picks the ending expected below: All Fives goes on to a new round, Draw and
// Block go to the winner pop-up.
struct BlockedCase {
  rules::Rules rules;
  int players;
};

class BlockedHand : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedHand, TheSignComesFirstThenThePipsAreCounted) {
  // The rules alone find the position; the client then gets it as an ordinary match and has to
  // arrive at the same block through its own play.
  const auto before = positionBeforeABlock(GetParam().rules, GetParam().players);
  ASSERT_TRUE(before.has_value()) << "no seed leads to a block by the local seat";
  ClientGame client;
  client.openMatch(*before);
  client.autoplay();
  ASSERT_TRUE(client.stepUntil([&] { return client.exists<Game_blockedGame>(); }, 400));
  // Document, score and seat order are copied while the sign is up. In All Fives the next deal
  // replaces the hands, and the score could no longer be worked out from them.
  const nlohmann::json blocked = client.controller()->document;
  const rules::RoundScore expected = rules::Dominoes_blockedGame_score(client.controller()->state);
  const std::vector<std::string> order = client.controller()->list_order;
  EXPECT_FALSE(client.exists<Popup_Dominoes_blockedGame_points>()) << "the count waits for the sign";
  ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Game_blockedGame>(); }, 200));
  client.frames(1);
  auto* count = client.find<Popup_Dominoes_blockedGame_points>();
  ASSERT_NE(count, nullptr);
  client.frames(2);
  // The score names its winner by seat number and the pop-up by player id; the seat order turns
  // one into the other.
  EXPECT_EQ(count->roundWinner, order[expected.winner]);
  // Fatal on a mismatch, because the loop below indexes the results by seat.
  ASSERT_EQ(count->list_results.size(), order.size());
  for (std::size_t seat = 0; seat < order.size(); ++seat)
    EXPECT_EQ(count->list_results[seat], rules::TileList_pipTotal(client.controller()->state.seats[seat].hand));
  EXPECT_EQ(client.controller()->document, blocked) << "no seat plays while the hand is counted";

  // Read before the count is over, so that the gain can be told apart from points the seat already
  // had.
  const int pointsBefore = client.controller()->state.seats[expected.winner].points;
  if (GetParam().rules == rules::Rules::AllFives) {
    ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Popup_Dominoes_blockedGame_points>(); }, 600));
    const Dominoes_controller& match = *client.controller();
    EXPECT_EQ(match.state.seats[expected.winner].points, pointsBefore + expected.gain);
    EXPECT_TRUE(match.state.match.empty()) << "a new round is dealt";
    EXPECT_EQ(match.state.playerTurn, expected.winner) << "the round's winner opens the next";
  } else {
    ASSERT_TRUE(client.stepUntil([&] { return client.exists<Popup_Dominoes_winner>(); }, 600));
    EXPECT_EQ(client.find<Popup_Dominoes_winner>()->uid, order[expected.winner]);
  }
}

INSTANTIATE_TEST_SUITE_P(EachRuleSet, BlockedHand,
                         ::testing::Values(BlockedCase{rules::Rules::Draw, 2}, BlockedCase{rules::Rules::Block, 3},
                                           BlockedCase{rules::Rules::AllFives, 3}),
                         [](const ::testing::TestParamInfo<BlockedCase>& p) {
                           // Test names within a suite must be unique, so a second case with the
                           // same rule set would need its player count in the name too.
                           return "rules" + std::to_string(rules::Rules_number(p.param.rules));
                         });

// Block, two seats: the local "66" closes both ends; 12 pips left against 27.
TEST(BlockedHandByHand, TheLowestCountWinsTheMatch) {
  // A tile that fits one end only goes there wherever it is let go.
  ClientGame client;
  playTheBlockingDouble(client);
  // A fatal assertion inside a helper returns from the helper alone; this check stops the test as
  // well, before it reads a table that was never set up.
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_NE(client.boardTile("66"), nullptr);
  EXPECT_TRUE(client.exists<Game_blockedGame>());
  ASSERT_TRUE(client.stepUntil([&] { return client.exists<Popup_Dominoes_blockedGame_points>(); }, 200));
  client.frames(2);
  auto* count = client.find<Popup_Dominoes_blockedGame_points>();
  // Results stand in seat order: 12 for the local seat, 27 for the CPU. The lower count wins, so
  // the local id is expected both here and in the winner pop-up.
  EXPECT_EQ(count->list_results, (std::vector<int>{12, 27}));
  EXPECT_EQ(count->roundWinner, kVsCpuLocalId);
  ASSERT_TRUE(client.stepUntil([&] { return client.exists<Popup_Dominoes_winner>(); }, 600));
  EXPECT_EQ(client.find<Popup_Dominoes_winner>()->uid, kVsCpuLocalId);
}

}  // namespace
}  // namespace qv::game::testing
