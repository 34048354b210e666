// What a player reads once a hand is over: the score sheet of an All Fives round or of a blocked
// hand (title, one row per seat, the winner's row lit, the gain), and the winner pop-up that
// follows the final board and tells a losing player so.

#include <gtest/gtest.h>

#include "game/i18n/translator.h"
#include "game/match/popup_dominoes_blocked_game_points.h"
#include "game/match/popup_dominoes_fives_round_end.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/ranking/leaderboard_popup_points.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

bool meets(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

// The sheet, once in place: below every seat, inside the GUI, with a translated title and every
// row's tiles as large as their row allows.
void expectSheetClearOfTheSeats(ClientGame& client, const Popup_Dominoes_handScore& sheet, const char* titleKey) {
  const ScoreSheetLayout layout = sheet.sheet();
  EXPECT_EQ(sheet.sheetTitle(), Trans(titleKey));
  EXPECT_NE(sheet.sheetTitle(), titleKey) << "the title is translated";
  EXPECT_GE(layout.panel.y, 0);
  EXPECT_LE(layout.panel.y + layout.panel.h, client.game().canvas().guiHeight());
  client.game().world().each<Dominoes_player>([&](Dominoes_player& seat) {
    for (const Rect& part : {seat.boundingBox(), seat.handCountBox(), seat.pointsBox()})
      EXPECT_FALSE(meets(part, layout.panel)) << seat.uid << " peeks out past the sheet";
  });
}

// All Fives, the local seat at 40 plays its last tile "01"; the 24 pips left with the CPU round to 25.
TEST(ScoreSheet, ARoundWonByAnEmptyHandLightsTheWinnerAndShowsTheGain) {
  ClientGame client;
  playTheLastFivesTile(client, 40);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(client.untilCentred<Popup_Dominoes_Fives_roundEnd>());
  auto* sheet = client.find<Popup_Dominoes_Fives_roundEnd>();
  expectSheetClearOfTheSeats(client, *sheet, "sheet_round_title");
  ASSERT_EQ(sheet->list_order.size(), 2u);
  EXPECT_TRUE(sheet->rowLit(0));
  EXPECT_FALSE(sheet->rowLit(1));
  EXPECT_EQ(sheet->map_players[sheet->list_order[1]].hand_list.size(), 4) << "the CPU's tiles are shown";
  EXPECT_EQ(sheet->gainText(0), "") << "no gain before the tiles are counted";
  // The losers' tiles fly to the winner's score.
  const ScoreSheetRow winner = sheet->sheet().row(0, 0);
  EXPECT_DOUBLE_EQ(sheet->goToWinner_x, winner.scoreX);
  EXPECT_DOUBLE_EQ(sheet->goToWinner_y, winner.scoreY);
  ASSERT_TRUE(client.stepUntil([&] { return !sheet->gainText(0).empty(); }, 200));
  EXPECT_EQ(sheet->gainText(0), "+25");
  EXPECT_EQ(sheet->gainText(1), "");
  EXPECT_EQ(sheet->map_players[sheet->list_order[0]].points, 65);
}

// Block, two seats: the local "66" closes both ends; 12 pips left against 27.
TEST(ScoreSheet, ABlockedHandNamesTheWinnerOnceThePipsAreCounted) {
  ClientGame client;
  playTheBlockingDouble(client);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(client.stepUntil([&] { return client.exists<Popup_Dominoes_blockedGame_points>(); }, 200));
  ASSERT_TRUE(client.untilCentred<Popup_Dominoes_blockedGame_points>());
  auto* sheet = client.find<Popup_Dominoes_blockedGame_points>();
  expectSheetClearOfTheSeats(client, *sheet, "sheet_blocked_title");
  EXPECT_FALSE(sheet->rowLit(0)) << "the winner is not named while the tiles are shown";
  ASSERT_TRUE(client.stepUntil([&] { return sheet->draw_results; }, 200));
  EXPECT_TRUE(sheet->rowLit(0));
  EXPECT_FALSE(sheet->rowLit(1));
  EXPECT_EQ(sheet->gainText(0), "") << "no points are added outside All Fives";
}

// Draw, two seats: the local seat plays "15" and is left with "44" and "66"; the CPU then plays its
// last tile, "25", and wins.
class LostMatch : public ::testing::Test {
 protected:
  void playToTheEnd() {
    client.openMatch(cpuMatch(rules::Rules::Draw, R"({"0":"12","L":"1350","R":"2345601"})",
                              {handOf({"15", "44", "66"}), handOf({"25"})}));
    ASSERT_TRUE(client.stepUntil([&] { return client.anyLit(); }));
    const Dominoe_game* end = client.boardTile("01");
    ASSERT_NE(end, nullptr);
    client.dragTileOnto("15", end->x, end->y);
    ASSERT_NE(client.boardTile("15"), nullptr);
    ASSERT_TRUE(client.stepUntil([&] { return client.exists<Popup_Dominoes_winner>(); }, 400));
  }
  ClientGame client;
};

TEST_F(LostMatch, TheFinalBoardShowsBeforeThePopUp) {
  playToTheEnd();
  auto* winner = client.find<Popup_Dominoes_winner>();
  const double startX = winner->x;
  // It was made during a step, which already counts as its first frame of holding.
  for (int f = 0; f < Popup_Dominoes_winner::kBoardShownFrames - 2; ++f) {
    client.frames(1);
    ASSERT_TRUE(winner->holding()) << "frame " << f;
    ASSERT_DOUBLE_EQ(winner->x, startX) << "it stays off-screen while the board shows";
    ASSERT_NE(client.boardTile("25"), nullptr);
    auto* points = client.find<Leaderboard_popup_points>();
    ASSERT_TRUE(points == nullptr || points->paused) << "the points wait behind it";
  }
  ASSERT_TRUE(client.untilCentred<Popup_Dominoes_winner>());
  EXPECT_FALSE(winner->holding());
}

class LostMatchIn : public LostMatch, public ::testing::WithParamInterface<const char*> {
 protected:
  LostMatchIn() { Translator_setlanguage(GetParam()); }
  ~LostMatchIn() override { Translator_setlanguage("en"); }
};

TEST_P(LostMatchIn, TellsThePlayerTheyLostWithTheFinalTotals) {
  playToTheEnd();
  ASSERT_TRUE(client.untilCentred<Popup_Dominoes_winner>());
  const auto* winner = client.find<Popup_Dominoes_winner>();
  EXPECT_EQ(winner->uid, "CPU_1");
  EXPECT_FALSE(winner->localWon);
  EXPECT_EQ(winner->outcomeText(), Trans("winner_you_lost"));
  EXPECT_NE(winner->outcomeText(), "winner_you_lost") << "the line is translated";
  EXPECT_EQ(winner->totalsHeading(), Trans("winner_pips_left"));
  ASSERT_EQ(winner->totals.size(), 2u);
  EXPECT_EQ(winner->totals[0].value, 20) << "the local seat is left with 44 and 66";
  EXPECT_EQ(winner->totals[1].value, 0);
  EXPECT_EQ(winner->totals[0].nickname, Trans("you"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LostMatchIn, ::testing::Values("en", "es", "ru"));

}  // namespace
}  // namespace qv::game::testing
