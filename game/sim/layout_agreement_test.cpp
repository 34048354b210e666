// The table's marks (`endpoint`, `spinner`, `origin`) agree with the open ends the rules derive from the
// record, on every position of a long self-play run; and laying out a record as a move left it gives
// the record as the receiver re-roots it.

#include <gtest/gtest.h>

#include "game/rules/board_json.h"
#include "game/rules/open_ends.h"
#include "game/sim/full_board.h"
#include "game/sim/self_play.h"
#include "game/table/board_layout.h"

namespace qv::sim {
namespace {

using rules::OpenEnd;
using rules::OpenEndList;

// Checks the layout at each position self-play reports. It rebuilds the list of open ends from the
// tiles' marks alone and compares it with the list the rules derive, then lays out the unsettled
// record too and expects the same result.
class MarksAgree final : public PositionObserver {
 public:
  void position(const rules::MatchState& played, const rules::MatchState& received) override {
    const rules::Board& record = received.match;
    const table::LaidOutBoard laid = table::Dominoes_toGame(received, area_);
    ++positions;
    // A failed ASSERT leaves only this call; self-play goes on to the next position.
    ASSERT_EQ(laid.startMarker, record.empty());
    ASSERT_EQ(laid.count, rules::Board_tileCount(record)) << rules::Board_toText(record);
    EXPECT_FALSE(laid.rerooted);

    OpenEndList marked;
    int spinners = 0;
    int origins = 0;
    for (const table::BoardTile& t : laid) {
      // A tile without a line key lies at the centre, so its mark stands for the centre end.
      const OpenEnd end = t.line_key ? OpenEnd::atLine(*t.line_key) : OpenEnd::atCentre();
      if (t.endpoint) {
        // Two tiles marked for one end would merge unnoticed in the comparison below, so a repeat
        // is caught here.
        EXPECT_FALSE(marked.contains(end)) << rules::Board_toText(record);
        marked.add(end);
        EXPECT_EQ(t.dominoe, rules::OpenEnd_tile(record, end)) << rules::Board_toText(record);
      }
      if (t.spinner) {
        ++spinners;
        // The fallback tile avoids reading an empty optional; the count of spinners below catches
        // a mark that has no spinner behind it.
        EXPECT_EQ(t.dominoe, record.spinner.value_or(rules::Tile{}));
        EXPECT_FALSE(t.line_key.has_value());
      }
      if (t.origin) {
        ++origins;
        EXPECT_EQ(t.dominoe, record.origin);
      }
    }
    const OpenEndList derived = rules::Dominoe_getEndpoints_ins(record, received.spinner4);
    // Both lists are spelled out, C for the centre and a letter for each line, so a failure shows
    // which ends differ. The strings must also agree in order.
    std::string a, b;
    for (OpenEnd e : marked) a += e.centre ? 'C' : rules::LineKey_char(e.line);
    for (OpenEnd e : derived) b += e.centre ? 'C' : rules::LineKey_char(e.line);
    EXPECT_EQ(a, b) << rules::Board_toText(record) << " spinner4 " << received.spinner4;
    EXPECT_EQ(spinners, record.spinner ? 1 : 0);
    EXPECT_EQ(origins, record.empty() ? 0 : 1);

    // The layout re-roots the record as the move left it exactly as the receiver does.
    const table::LaidOutBoard fromPlayed = table::Dominoes_toGame(played.match, played.spinner4, area_);
    EXPECT_EQ(fromPlayed.record, record);
    // The flag must be set exactly when settling changed the record, and stay clear when both
    // records are equal.
    EXPECT_EQ(fromPlayed.rerooted, !(played.match == record));
    EXPECT_EQ(fromPlayed.count, laid.count);
  }

  long long positions = 0;

 private:
  table::LayoutArea area_{120, 640, 900, 10, 1070};
};

TEST(LayoutAgreement, MarksMatchTheRulesOnEveryPositionOfSelfPlay) {
  for (rules::Rules r : {rules::Rules::Draw, rules::Rules::Block, rules::Rules::AllFives}) {
    for (int players : {2, 4}) {
      // A new observer for each of the six combinations keeps the position counts apart.
      MarksAgree observer;
      SelfPlay_run({r, players, 4000, 31, false}, &observer);
      // Without this floor, a run that reported few positions or none would pass without testing
      // much.
      EXPECT_GT(observer.positions, 40000);
    }
  }
}

// The board is built directly, not played, so its record is checked for legality and completeness
// before the layout is judged. Here only the number of marked ends is compared, with the four-way
// spinner flag on.
TEST(LayoutAgreement, FullBoardOfAllTwentyEightTiles) {
  const rules::Board board = SelfPlay_fullBoard();
  EXPECT_EQ(rules::Dominoes_checkRecord(rules::Board_toJson(board)), std::nullopt) << rules::Board_toText(board);
  EXPECT_EQ(board.tiles, rules::kFullSetMask);
  const table::LaidOutBoard laid = table::Dominoes_toGame(board, true, {120, 640, 900, 10, 1070});
  EXPECT_EQ(laid.count, rules::kTileCount);
  int ends = 0;
  for (const table::BoardTile& t : laid) ends += t.endpoint ? 1 : 0;
  EXPECT_EQ(ends, rules::Dominoe_getEndpoints_ins(board, true).size());
}

}  // namespace
}  // namespace qv::sim
