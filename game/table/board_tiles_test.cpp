// The board tile entities follow the pure layout of the controller's record, document after
// document, and a tap on a tile swings the chain beyond it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/rules/cpu.h"
#include "game/rules/hand_end.h"
#include "game/rules/move_path.h"
#include "game/sim/full_board.h"
#include "game/table/board_layout.h"
#include "game/table/board_tiles.h"
#include "game/table/dominoe_start_pod.h"
#include "game/testing/table_test_support.h"
#include "game/ui/popup.h"

namespace qv::game::testing {
namespace {

// Every laid tile has its entity, placed, turned and marked as the layout says, and there is no other.
void expectMirrorsLayout(TableGame& t) {
  Dominoes_controller& c = t.controller();
  const table::LaidOutBoard laid = table::Dominoes_toGame(c.state, c.layoutArea());
  EXPECT_EQ(t.game().world().count<Dominoe_game>(), laid.count);
  EXPECT_EQ(t.game().world().exists<Dominoe_startPod>(), laid.startMarker);
  for (const table::BoardTile& want : laid) {
    const Dominoe_game* got = t.boardTile(want.dominoe.text());
    ASSERT_NE(got, nullptr) << want.dominoe.text();
    EXPECT_DOUBLE_EQ(got->x, want.x) << want.dominoe.text();
    EXPECT_DOUBLE_EQ(got->y, want.y) << want.dominoe.text();
    EXPECT_EQ(got->angle, want.angle) << want.dominoe.text();
    EXPECT_EQ(got->pips, want.pips) << want.dominoe.text();
    EXPECT_EQ(got->dir, want.dir) << want.dominoe.text();
    EXPECT_EQ(got->line_key, want.line_key) << want.dominoe.text();
    EXPECT_EQ(got->endpoint, want.endpoint) << want.dominoe.text();
    EXPECT_EQ(got->origin, want.origin) << want.dominoe.text();
    EXPECT_EQ(got->spinner, want.spinner) << want.dominoe.text();
    const Dominoe_game* owner = got->owner.get();
    if (want.owner < 0) {
      EXPECT_EQ(owner, nullptr);
    } else {
      ASSERT_NE(owner, nullptr);
      EXPECT_EQ(owner->dominoe, laid.tiles[want.owner].dominoe);
    }
  }
  if (laid.origin_ins >= 0) {
    ASSERT_TRUE(c.origin_ins.exists());
    EXPECT_EQ(c.origin_ins->dominoe, laid.tiles[laid.origin_ins].dominoe);
    EXPECT_EQ(c.origin_dominoe, laid.tiles[laid.origin_ins].dominoe.text());
  }
  if (laid.spinner_ins >= 0) {
    ASSERT_TRUE(c.spinner_ins.exists());
    EXPECT_EQ(c.spinner_dominoe, laid.tiles[laid.spinner_ins].dominoe.text());
  }
}

std::map<int, std::uint64_t> serialsByTile(TableGame& t) {
  std::map<int, std::uint64_t> out;
  t.game().world().each<Dominoe_game>([&](Dominoe_game& g) { out[g.dominoe.index()] = g.serial(); });
  return out;
}

class BoardTilesFollow : public ::testing::TestWithParam<std::tuple<rules::Rules, int>> {};

// The seats' turns are played here with the rules' CPU, one document a frame, so every position of a
// hand passes through the controller before any seat's timer fires.
TEST_P(BoardTilesFollow, EveryDocumentOfAHand) {
  const auto [ruleSet, seats] = GetParam();
  TableGame t;
  rules::Xoshiro256 random(static_cast<std::uint64_t>(seats) * 7 + rules::Rules_number(ruleSet));
  std::vector<std::string> ids{kLocalId, "CPU_1", "CPU_2", "CPU_3"};
  ids.resize(static_cast<std::size_t>(seats));
  auto deal = rules::Dominoes_init(ruleSet, ids, random);
  ASSERT_TRUE(deal.ok()) << deal.error();
  t.openDocument(deal.value());
  expectMirrorsLayout(t);
  int documents = 0;
  bool bent = false;
  while (rules::Dominoes_endCheck(t.controller().state).end == rules::HandEnd::NextTurn && documents < 60) {
    rules::MatchState state = t.controller().state;
    const rules::CpuTurn turn = rules::Dominoes_player_cpu_turn(state, random);
    rules::Dominoes_player_cpu_draw(state, turn);
    auto next = rules::Dominoes_Move(state, turn.move);
    ASSERT_TRUE(next.ok()) << next.error();
    const auto before = serialsByTile(t);
    ASSERT_TRUE(t.controller().Dominoes_recv(next->document));
    t.game().step();
    ++documents;
    expectMirrorsLayout(t);
    if (HasFatalFailure()) return;
    // Tiles that stay on the table keep their entities.
    for (const auto& [tileIndex, serial] : serialsByTile(t)) {
      if (before.count(tileIndex)) {
        EXPECT_EQ(before.at(tileIndex), serial) << rules::Tile::fromIndex(tileIndex).text();
      }
    }
    bent = bent || table::Dominoes_toGame(t.controller().state, t.controller().layoutArea()).swings > 0;
  }
  EXPECT_GE(documents, 4);
  if (ruleSet == rules::Rules::AllFives) {
    EXPECT_TRUE(bent);
  }
}

INSTANTIATE_TEST_SUITE_P(Hands, BoardTilesFollow,
                         ::testing::Combine(::testing::Values(rules::Rules::Draw, rules::Rules::Block,
                                                              rules::Rules::AllFives),
                                            ::testing::Values(2, 4)));

// A document of the whole set on the table: 28 tiles, the arms bent around the table.
std::string fullBoardDocument() {
  rules::MatchState state = tableMatch(rules::Rules::AllFives, "{}", {{}, {}, {}, {}});
  state.match = sim::SelfPlay_fullBoard();
  return rules::Json_text(rules::Dominoe_getGame(state));
}

TEST(BoardTiles, TheWholeSetBendsAroundTheTable) {
  TableGame t;
  t.openDocument(fullBoardDocument());
  EXPECT_EQ(t.game().world().count<Dominoe_game>(), rules::kTileCount);
  expectMirrorsLayout(t);
  EXPECT_GT(table::Dominoes_toGame(t.controller().state, t.controller().layoutArea()).swings, 2);
}

TEST(BoardTiles, EmptyRecordShowsTheStartMarkerOnly) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, "{}", {tiles({"12", "34", "05", "16", "22", "46", "03"}),
                                               tiles({"01", "02", "04", "06", "11", "13", "14"})}));
  EXPECT_EQ(t.game().world().count<Dominoe_game>(), 0);
  Ref<Dominoe_startPod> pod = t.game().world().find<Dominoe_startPod>();
  ASSERT_TRUE(pod.exists());
  EXPECT_DOUBLE_EQ(pod->x, t.game().roomWidth() / 2.0);
  EXPECT_DOUBLE_EQ(pod->y, t.game().roomHeight() / 2.0);
}

// Spinner 66 with a long "L" arm: a tap on a tile of the arm swings what lies beyond it.
TEST(BoardTiles, ATapSwingsTheChainBeyondTheTile) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"66","S":"66","L":"65432","R":"6","U":"6","D":"6"})",
                    {tiles({"11", "12", "13", "00", "01", "02", "03"}), tiles({"05", "14", "15", "16", "22", "24"})}));
  t.settle();
  Dominoe_game* turning = t.boardTile("45");
  ASSERT_NE(turning, nullptr);
  table::LaidOutBoard want = table::Dominoes_toGame(t.controller().state, t.controller().layoutArea());
  table::Dominoes_children_girate(want, turning->layoutIndex);
  const double beyondX = t.boardTile("23")->x;
  t.tap(X_toGUI(turning->x), Y_toGUI(turning->y));
  for (const table::BoardTile& w : want) {
    const Dominoe_game* got = t.boardTile(w.dominoe.text());
    ASSERT_NE(got, nullptr);
    EXPECT_NEAR(got->x, w.x, 1e-9) << w.dominoe.text();
    EXPECT_NEAR(got->y, w.y, 1e-9) << w.dominoe.text();
    EXPECT_EQ(got->angle, w.angle) << w.dominoe.text();
  }
  EXPECT_NE(t.boardTile("23")->x, beyondX);
  // The tile tapped and those toward the centre stay.
  EXPECT_EQ(t.boardTile("56")->angle, 0);
  Ref<Dominoes_camera> camera = t.game().world().find<Dominoes_camera>();
  ASSERT_TRUE(camera.exists());
  EXPECT_TRUE(camera->moving);
}

// The layout reads the match and never writes it: a record as a move left it, its first double not
// yet re-rooted, is shown re-rooted while the state keeps it as it was.
struct ReadOnlyCase {
  const char* record;
  const char* spinner;  // the spinner the table shows, "" for none
};

class LayoutReadsOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(LayoutReadsOnly, TheMatchStateIsTheSameAfterTheLayout) {
  TableGame t;
  Dominoes_controller& c =
      t.open(tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {tiles({"11", "12"}), tiles({"13", "14"})}));
  c.state.match = rules::test::board(GetParam().record);
  const rules::MatchState before = c.state;
  Dominoes_toGame(c);
  EXPECT_TRUE(c.state.sameGame(before)) << rules::Board_toText(c.state.match);
  EXPECT_EQ(c.state.startDocument, before.startDocument);
  EXPECT_EQ(c.spinner_dominoe, GetParam().spinner);
  if (*GetParam().spinner) {
    const Dominoe_game* spinner = t.boardTile(GetParam().spinner);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->spinner);
    EXPECT_DOUBLE_EQ(spinner->x, t.game().roomWidth() / 2.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, LayoutReadsOnly,
    ::testing::Values(ReadOnlyCase{R"({"0":"35","L":"3","R":"55"})", "55"}, ReadOnlyCase{R"({"0":"35","L":"33","R":"5"})", "33"},
                      ReadOnlyCase{R"({"0":"35","L":"653","R":"6","U":"6","D":"6","S":"66"})", "66"},
                      ReadOnlyCase{R"({"0":"35","L":"31","R":"56"})", ""}, ReadOnlyCase{"{}", ""}));

TEST(BoardTiles, NoSwingWhileAPopupShows) {
  TableGame t;
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"66","S":"66","L":"65432","R":"6","U":"6","D":"6"})",
                    {tiles({"11", "12", "13", "00", "01", "02", "03"}), tiles({"05", "14", "15", "16", "22", "24"})}));
  t.settle();
  t.game().create<Popup>(0, 0);
  const Dominoe_game* turning = t.boardTile("45");
  const double beyondY = t.boardTile("23")->y;
  t.tap(X_toGUI(turning->x), Y_toGUI(turning->y));
  EXPECT_EQ(t.boardTile("23")->y, beyondY);
}

}  // namespace
}  // namespace qv::game::testing
