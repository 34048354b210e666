// The signs of a match: when each shows, how it moves and when it goes.

#include <gtest/gtest.h>

#include <vector>

#include "game/i18n/translator.h"
#include "game/match/dominoes_player.h"
#include "game/match/popup_dominoes_blocked_game_points.h"
#include "game/rules/document.h"
#include "game/table/game_vizual_feature.h"
#include "game/match/game_vizual_inout.h"
#include "game/match/sign_spot.h"
#include "game/table/game_vizual_one.h"
#include "game/testing/table_test_support.h"

namespace qv::game::testing {
namespace {

const rules::TileList kHandA = tiles({"12", "34", "05", "16", "22", "46", "03"});
const rules::TileList kHandB = tiles({"01", "02", "04", "06", "11", "13", "14"});

// The document of the state after CPU_1 drew `drew` tiles and played `played` for `points`.
nlohmann::json lastMoveDocument(const rules::MatchState& state, std::optional<rules::Tile> played, int points, int drew) {
  nlohmann::json doc = rules::Dominoe_getGame(state);
  rules::Dominoe_inject_lastMove(doc, "CPU_1", played, points, drew);
  return doc;
}

bool meets(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

template <class Sign>
std::vector<Ref<Sign>> signs(TableGame& t) {
  std::vector<Ref<Sign>> out;
  t.game().world().each<Sign>([&](Sign& s) { out.push_back(s.template refAs<Sign>()); });
  return out;
}

// CPU_1 holds 56 and plays it on "R" of the origin 35.
rules::MatchState beforeCpuMove(rules::Rules r) {
  rules::MatchState state = tableMatch(r, R"({"0":"35","L":"3","R":"5"})",
                                       {kHandA, tiles({"01", "02", "04", "11", "13", "14", "24", "25", "56"})});
  state.playerTurn = 1;
  return state;
}
rules::MatchState afterCpuMove(rules::Rules r, std::initializer_list<std::string_view> drawn) {
  rules::TileList hand = tiles({"01", "02", "04", "11", "13", "14", "24", "25"});
  for (auto d : drawn) hand.push_back(tile(d));
  return tableMatch(r, R"({"0":"35","L":"3","R":"56"})", {kHandA, hand});
}

// A CPU seat drew three tiles and played one: three plus-one signs 10 frames apart, then the
// minus-one sign; each drifts 60 pixels down while fading out in 20 frames.
TEST(Signs, DrawsThenThePlayedTileInTurn) {
  TableGame t;
  t.open(beforeCpuMove(rules::Rules::Draw));
  t.frames(1);  // the seats' pictures, which give them their size
  const Dominoes_player* seat = t.controller().seatOf("CPU_1").get();
  ASSERT_NE(seat, nullptr);
  ASSERT_TRUE(t.controller().Dominoes_recv(lastMoveDocument(afterCpuMove(rules::Rules::Draw, {"15", "26", "33"}),
                                                            tile("56"), 0, 3)));
  const auto plus = signs<Game_onePlus>(t);
  const auto minus = signs<Game_oneMinus>(t);
  ASSERT_EQ(plus.size(), 3u);
  ASSERT_EQ(minus.size(), 1u);
  // CPU_1 sits on the right with its name to the left: the signs stand in its column, to its left.
  EXPECT_DOUBLE_EQ(plus[0]->x, seat->signsX());
  EXPECT_LT(plus[0]->x, seat->x);
  EXPECT_DOUBLE_EQ(plus[0]->y, seat->y);
  EXPECT_DOUBLE_EQ(minus[0]->x, seat->signsX());
  const double startY = minus[0]->y;
  std::vector<int> appeared(4, -1);
  for (int frame = 1; frame <= 32; ++frame) {
    t.game().step();
    for (int i = 0; i < 4; ++i) {
      const Ref<Game_vizual_one> s = i < 3 ? Ref<Game_vizual_one>(plus[i]) : Ref<Game_vizual_one>(minus[0]);
      if (s && s->shown && appeared[i] < 0) appeared[i] = frame;
    }
  }
  EXPECT_EQ(appeared, (std::vector<int>{1, 11, 21, 31}));
  t.frames(17);
  ASSERT_TRUE(minus[0].exists());
  EXPECT_NEAR(minus[0]->y - startY, 19 * 3, 1e-9);
  EXPECT_NEAR(minus[0]->alpha, 0.05, 1e-9);
  t.game().step();
  EXPECT_FALSE(t.game().world().exists<Game_oneMinus>());
  EXPECT_FALSE(t.game().world().exists<Game_onePlus>());
}

TEST(Signs, ThePlayedTileStartsBigAndSettles) {
  TableGame t;
  t.open(beforeCpuMove(rules::Rules::Draw));
  ASSERT_TRUE(t.controller().Dominoes_recv(lastMoveDocument(afterCpuMove(rules::Rules::Draw, {}), tile("56"), 0, 0)));
  Dominoe_game* played = t.boardTile("56");
  ASSERT_NE(played, nullptr);
  EXPECT_DOUBLE_EQ(played->xscale, 2);
  EXPECT_TRUE(played->toScale);
  EXPECT_EQ(played->depth, Dominoe_game::kFrontDepth);
  EXPECT_TRUE(signs<Game_onePlus>(t).empty());
  // It covers its neighbours only briefly: settled within 12 frames (0.4 s).
  ASSERT_TRUE(t.stepUntil([&] { return !played->toScale; }, 12));
  EXPECT_DOUBLE_EQ(played->xscale, 0.5);
  EXPECT_DOUBLE_EQ(t.boardTile("35")->xscale, 0.5);
}

TEST(Signs, FifteenPointsShowTheThirdFivesFrame) {
  TableGame t;
  t.open(beforeCpuMove(rules::Rules::AllFives));
  t.frames(1);
  ASSERT_TRUE(
      t.controller().Dominoes_recv(lastMoveDocument(afterCpuMove(rules::Rules::AllFives, {}), tile("56"), 15, 0)));
  const auto fives = signs<Game_addFives>(t);
  ASSERT_EQ(fives.size(), 1u);
  EXPECT_EQ(fives[0]->frame, 2);
  const Dominoes_player* seat = t.controller().seatOf("CPU_1").get();
  EXPECT_DOUBLE_EQ(fives[0]->x, seat->signsX());
  EXPECT_DOUBLE_EQ(fives[0]->y, seat->y);
  ASSERT_TRUE(t.stepUntil([&] { return !t.game().world().exists<Game_addFives>(); }, 120));
}

// A pass sign flies to the GUI centre growing, returns shrinking, and fades out.
TEST(Signs, APassFliesOutAndBack) {
  TableGame t;
  rules::MatchState after = tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {kHandA, kHandB});
  t.open(after);
  t.frames(1);
  ASSERT_TRUE(t.controller().Dominoes_recv(lastMoveDocument(after, std::nullopt, 0, 0)));
  const auto passes = signs<Game_block>(t);
  ASSERT_EQ(passes.size(), 1u);
  Game_block& sign = *passes[0];
  const Dominoes_player* seat = t.controller().seatOf("CPU_1").get();
  EXPECT_DOUBLE_EQ(sign.x, seat->signsX());
  // Its centre point lies clear of the board's tiles.
  for (const Rect& tile : Sign_tileBoxes(t.game())) EXPECT_FALSE(meets(sign.centreBox(), tile));
  t.frames(29);
  EXPECT_NEAR(sign.x, sign.centreX, 30);
  EXPECT_NEAR(sign.y, sign.centreY, 60);
  EXPECT_NEAR(sign.xscale, 0.5, 0.05);
  t.frames(60);
  EXPECT_NEAR(sign.x, seat->signsX(), 3);
  EXPECT_NEAR(sign.xscale, 0.15, 0.01);
  EXPECT_FALSE(sign.alpha_out);
  t.frames(1);
  EXPECT_TRUE(sign.alpha_out);
  // Fading takes 21 frames.
  t.frames(19);
  EXPECT_TRUE(t.game().world().exists<Game_block>());
  t.frames(1);
  EXPECT_FALSE(t.game().world().exists<Game_block>());
}

// The your-turn sign enters 1 second after it is made and leaves 1 second after entering; in
// Spanish it shows the lettering's second frame.
TEST(Signs, YourTurnEntersAfterASecond) {
  TableGame t;
  Translator_setlanguage("es");
  t.open(tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {kHandA, kHandB}));
  Ref<Game_yourTurn> sign = t.game().create<Game_yourTurn>(0, 0);
  t.frames(29);
  EXPECT_TRUE(sign->paused);
  t.frames(1);
  EXPECT_FALSE(sign->paused);
  EXPECT_EQ(sign->frame, 1);
  EXPECT_EQ(sign->sprite, t.game().canvas().findSprite("Spr_sign_yourTurn"));
  t.frames(29);
  EXPECT_FALSE(sign->exit_);
  t.frames(1);
  EXPECT_TRUE(sign->exit_);
  ASSERT_TRUE(t.stepUntil([&] { return !sign.exists(); }, 60));
  Translator_setlanguage("en");
}

TEST(Signs, TheStartSignShowsTheRules) {
  TableGame t;
  t.open(tableMatch(rules::Rules::AllFives, R"({"0":"35","L":"3","R":"5"})", {kHandA, kHandB}));
  Ref<Game_start> sign = t.game().world().find<Game_start>();
  ASSERT_TRUE(sign.exists());
  t.frames(2);
  EXPECT_FALSE(sign->paused);
  EXPECT_EQ(sign->sprite, t.game().canvas().findSprite("Spr_rules"));
  EXPECT_EQ(sign->frame, 2);
  EXPECT_DOUBLE_EQ(sign->xscale, 0.7);
  // It is no pop-up: the table answers while it shows.
  EXPECT_EQ(Popup_isOn(), 0);
}

// A blocked hand: a still pass sign at every seat that fades after a second, the blocked-game sign
// entering after a frame, and only once it has gone the points pop-up.
TEST(Signs, ABlockedHandReachesItsPopup) {
  TableGame t;
  // Every 5 and every 6 is on the board or in a hand that cannot play it; the boneyard is empty.
  rules::MatchState state = tableMatch(rules::Rules::Block, R"({"0":"56","L":"5","R":"6"})",
                                       {tiles({"00", "01", "02", "03", "04", "11"}),
                                        tiles({"12", "13", "14", "22", "23", "24", "33"})});
  t.open(state);
  Ref<Game_blockedGame> sign = t.game().world().find<Game_blockedGame>();
  ASSERT_TRUE(sign.exists());
  const auto marks = signs<Game_block>(t);
  ASSERT_EQ(marks.size(), 2u);
  for (const Ref<Game_block>& m : marks) EXPECT_DOUBLE_EQ(m->xscale, 0.15);
  t.frames(1);
  EXPECT_FALSE(sign->paused);
  EXPECT_EQ(sign->sprite, t.game().canvas().findSprite("Spr_sign_blockedGame"));
  t.frames(29);
  for (const Ref<Game_block>& m : marks) EXPECT_TRUE(m->alpha_out);
  while (sign.exists()) {
    EXPECT_FALSE(t.game().world().exists<Popup_Dominoes_blockedGame_points>());
    t.game().step();
  }
  EXPECT_TRUE(t.game().world().exists<Popup_Dominoes_blockedGame_points>());
}

}  // namespace
}  // namespace qv::game::testing
