/*
 * Checks the review's geometry at a GUI size of 720 x 1280: the order of the bands, the slider's
 * two conversions against each other, and the fitted board against the table's own layout. The
 * board test replays self-played matches under all three rules and examines every step, so it
 * covers chains from the first tiles to the end of a hand.
 */
#include "game/review/review_layout.h"

#include <gtest/gtest.h>

#include "game/history/history_test_support.h"

namespace qv::review {
namespace {

using rules::Rules;

// Picture size, twice as long as high; on the board a tile measures at most half of this.
constexpr double kTileW = 200;
constexpr double kTileH = 100;

TEST(ReviewLayoutParts, StackFromTopToBottomWithoutOverlap) {
  // More seats take height from the board alone, so four seats is the tightest case for the height
  // check below.
  for (int seats = 2; seats <= 4; ++seats) {
    const ReviewLayout at(720, 1280, seats);
    ASSERT_EQ(at.seatRows.size(), static_cast<std::size_t>(seats));
    EXPECT_LE(at.title.bottom, at.seatRows.front().top);
    EXPECT_LE(at.seatRows.back().bottom, at.board.top);
    EXPECT_LE(at.board.bottom, at.caption.top);
    EXPECT_LE(at.caption.bottom, at.slider.top);
    EXPECT_LT(at.slider.bottom, at.buttonsY - ReviewLayout::kButtonRadius + 1);
    EXPECT_LE(at.buttonsY + ReviewLayout::kButtonRadius, 1280);
    EXPECT_GT(at.board.height(), 300) << seats << " seats";
    EXPECT_LT(at.exportButton.right, at.backX - ReviewLayout::kButtonRadius);
  }
}

TEST(ReviewLayoutSlider, StepsAndPositionsAgree) {
  const ReviewLayout at(720, 1280, 2);
  for (int steps : {1, 2, 7, 60}) {
    // Every step must survive the trip to a position and back. With a single step, both directions
    // fall back to the left end and step 0.
    for (int step = 0; step < steps; ++step) EXPECT_EQ(at.sliderStepAt(at.sliderX(step, steps), steps), step);
    EXPECT_EQ(at.sliderStepAt(at.slider.left - 100, steps), 0);
    // Positions beyond the ends clamp to the last step, which is step 0 again when there is only
    // one.
    EXPECT_EQ(at.sliderStepAt(at.slider.right + 100, steps), steps - 1);
  }
}

// Every step of whole self-played matches: the review shows the tiles the table lays out, each
// of them inside the board panel.
TEST(ReviewBoardFit, EveryStepFitsThePanelWithTheTablesTiles) {
  // Four seat rows give the smallest board panel the first test covers.
  const ReviewLayout at(720, 1280, 4);
  for (Rules rules : {Rules::Draw, Rules::Block, Rules::AllFives}) {
    for (const history::MatchRecord& match : history::test::selfPlayed(rules, 4, 3, 21)) {
      for (const history::HandRecord& hand : match.hands) {
        auto replay = history::HandReplay_of(hand);
        // Stops at a hand that cannot be replayed, before its steps are read.
        ASSERT_TRUE(replay);
        for (const history::ReplayStep& step : replay->steps) {
          const ReviewBoard board = Review_board(step.state, at.board, kTileW, kTileH);
          // Must describe the same area Review_board builds from the panel; a different width
          // could bend the chain elsewhere and make the comparison by index meaningless.
          table::LayoutArea area;
          area.tileWidth = kTileW;
          area.bboxLeft = -at.board.width() / 2;
          area.bboxRight = at.board.width() / 2;
          const table::LaidOutBoard laid = table::Dominoes_toGame(step.state, area);
          // Fatal on a mismatch, since the loop below indexes both lists together.
          ASSERT_EQ(board.tiles.size(), static_cast<std::size_t>(laid.count));
          EXPECT_EQ(board.startMarker, step.state.match.empty());
          for (std::size_t i = 0; i < board.tiles.size(); ++i) {
            const ReviewTile& t = board.tiles[i];
            EXPECT_EQ(t.tile, laid.tiles[i].dominoe);
            EXPECT_EQ(t.angle, laid.tiles[i].angle);
            // The table's own scale is the upper limit: fitting only shrinks.
            EXPECT_LE(t.scale, 0.5);
            const bool upright = t.angle == 90 || t.angle == 270;
            // Half extents at the drawn scale, with the sides swapped for an upright tile; the
            // edges, not just the centre, must lie inside.
            const double hx = (upright ? kTileH : kTileW) * t.scale / 2;
            const double hy = (upright ? kTileW : kTileH) * t.scale / 2;
            // The tolerance absorbs rounding when the chain was scaled to fill the panel exactly.
            EXPECT_GE(t.x - hx, at.board.left - 1e-6);
            EXPECT_LE(t.x + hx, at.board.right + 1e-6);
            EXPECT_GE(t.y - hy, at.board.top - 1e-6);
            EXPECT_LE(t.y + hy, at.board.bottom + 1e-6);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv::review
