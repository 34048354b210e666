#include "game/history/hand_replay.h"

#include <gtest/gtest.h>

#include "game/history/history_test_support.h"
#include "game/rules/document_reader.h"
#include "game/rules/move_path.h"
#include "game/rules/tile_list.h"

namespace qv::history {
namespace {

using rules::Rules;

struct ReplayCase {
  Rules rules;
  int players;
  std::uint64_t seed;
};

void PrintTo(const ReplayCase& c, std::ostream* out) {
  *out << "rules " << rules::Rules_number(c.rules) << ", " << c.players << " seats, seed " << c.seed;
}

class HandReplayTest : public ::testing::TestWithParam<ReplayCase> {};

// Every tile a hand ever holds is either on the board at the end, still in a hand, or was never
// dealt nor drawn: the steps account for each draw and play exactly once.
TEST_P(HandReplayTest, StepsRebuildEveryHandFromItsDeal) {
  const MatchRecord match = test::oneMatch(GetParam().rules, GetParam().players, GetParam().seed);
  ASSERT_FALSE(match.hands.empty());
  for (const HandRecord& hand : match.hands) {
    auto replay = HandReplay_of(hand);
    ASSERT_TRUE(replay) << replay.error();
    // The deal shows the hands of the first document, seat by seat.
    auto first = rules::Dominoes_readDocument(hand.documents.front());
    ASSERT_TRUE(first);
    ASSERT_EQ(replay->dealt().validSeatCount(), first->state.validSeatCount());
    for (int s = 0; s < first->state.validSeatCount(); ++s)
      EXPECT_EQ(replay->dealt().seats[s].hand, first->state.seats[s].hand) << "seat " << s;
    // Replaying the steps on the dealt hands gives each step's hands and, at the end, the state
    // the last document holds.
    std::array<rules::TileList, rules::kMaxSeats> hands;
    for (int s = 0; s < first->state.validSeatCount(); ++s) hands[s] = first->state.seats[s].hand;
    int moves = 0;
    for (std::size_t i = 1; i < replay->steps.size(); ++i) {
      const ReplayStep& step = replay->steps[i];
      ASSERT_TRUE(step.state.isSeat(step.seat)) << "step " << i;
      if (step.kind == StepKind::Draw) {
        ASSERT_TRUE(step.tile);
        EXPECT_TRUE(hands[step.seat].push_back(*step.tile)) << "a drawn tile already in hand, step " << i;
      } else {
        ++moves;
        if (step.kind == StepKind::Play) {
          ASSERT_TRUE(step.tile);
          EXPECT_TRUE(hands[step.seat].remove(*step.tile)) << "played a tile not in hand, step " << i;
          EXPECT_NE(step.state.match.tiles & step.tile->bit(), 0u) << "step " << i;
        }
      }
      EXPECT_EQ(step.state.seats[step.seat].hand, hands[step.seat]) << "step " << i;
    }
    EXPECT_EQ(moves, static_cast<int>(hand.documents.size()) - 1);
    rules::MatchState last;
    for (const auto& document : hand.documents) {
      auto got = rules::Dominoes_recv(last, document);
      ASSERT_TRUE(got);
      last = got->state;
    }
    EXPECT_TRUE(replay->final().sameGame(last));
  }
}

INSTANTIATE_TEST_SUITE_P(RulesAndSeats, HandReplayTest,
                         ::testing::Values(ReplayCase{Rules::Draw, 2, 3}, ReplayCase{Rules::Draw, 4, 8},
                                           ReplayCase{Rules::Block, 3, 5}, ReplayCase{Rules::Block, 4, 2},
                                           ReplayCase{Rules::AllFives, 2, 7}, ReplayCase{Rules::AllFives, 4, 11}));

TEST(HandReplayScores, FivesPlaysCarryTheirPoints) {
  const MatchRecord match = test::oneMatch(Rules::AllFives, 3, 4);
  int scored = 0;
  for (const HandRecord& hand : match.hands) {
    auto replay = HandReplay_of(hand);
    ASSERT_TRUE(replay);
    for (const ReplayStep& step : replay->steps) {
      EXPECT_EQ(step.points % 5, 0);
      if (step.kind != StepKind::Play) {
        EXPECT_EQ(step.points, 0);
      }
      scored += step.points;
    }
  }
  // Moves score towards 100; the rest of the winner's points come from the rounds' ends.
  EXPECT_GT(scored, 0);
}

TEST(HandReplayRefusal, AHandWithABadDocumentIsRefused) {
  MatchRecord match = test::oneMatch(Rules::Draw, 2, 1);
  ASSERT_FALSE(match.hands.empty());
  HandRecord hand = match.hands.front();
  EXPECT_FALSE(HandReplay_of(HandRecord{}));
  hand.documents.at(1)["order"] = "nobody";
  EXPECT_FALSE(HandReplay_of(hand));
}

}  // namespace
}  // namespace qv::history
