// Dragging a hand tile onto the table, through the input a player uses: where the release plays it,
// and when the tile stays in the hand.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/open_ends.h"
#include "game/table/dominoes_hand.h"
#include "game/testing/table_test_support.h"

namespace qv::game::testing {
namespace {

using rules::LineKey;

// Origin 34 with 23 on "L" (open 2) and 14 on "R" (open 1): tile 12 fits both ends.
constexpr const char* kTwoEnds = R"({"0":"34","L":"32","R":"41"})";

struct DropCase {
  const char* name;
  rules::Rules rules;
  const char* record;
  std::vector<const char*> hand;
  const char* tile;
  // Where the held tile is let go: over a board tile ("" for the room centre) moved by (dx, dy) room
  // pixels, or, with `belowPickUp`, that many GUI pixels straight below where it was picked up.
  const char* over;
  double dx, dy;
  std::optional<double> belowPickUp;
  std::optional<LineKey> expected;
};

rules::TileList tilesOf(const std::vector<const char*>& texts) {
  rules::TileList list;
  for (const char* t : texts) list.push_back(tile(t));
  return list;
}

// The CPU takes the first free tiles until the table holds 16, as a deal of two with two draws would;
// the rest is the boneyard.
rules::TileList cpuHand(const rules::MatchState& partial) {
  const std::uint32_t used = partial.match.tiles | partial.seats[0].hand.mask();
  const int wanted = 16 - rules::Board_tileCount(partial.match) - partial.seats[0].hand.size();
  rules::TileList cpu;
  for (int i = 0; i < rules::kTileCount && cpu.size() < wanted; ++i) {
    const rules::Tile t = rules::Tile::fromIndex(i);
    if ((used & t.bit()) == 0) cpu.push_back(t);
  }
  return cpu;
}

rules::MatchState dropMatch(rules::Rules rules, const char* record, const std::vector<const char*>& hand) {
  rules::MatchState state = tableMatch(rules, record, {tilesOf(hand), {}});
  state.seats[1].hand = cpuHand(state);
  return state;
}

class HandDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(HandDrop, ReleasePlaysOrKeepsTheTile) {
  const DropCase& c = GetParam();
  TableGame t;
  t.open(dropMatch(c.rules, c.record, c.hand));
  ASSERT_TRUE(t.untilLocalTurn());
  t.settle();
  Dominoe_hand* held = t.handTile(c.tile);
  ASSERT_NE(held, nullptr);
  ASSERT_TRUE(held->playable());
  InputScript::Point to{};
  if (c.belowPickUp) {
    to = {held->x, held->y + *c.belowPickUp};
  } else {
    double rx = t.game().roomWidth() / 2.0, ry = t.game().roomHeight() / 2.0;
    if (std::string(c.over).size() > 0) {
      Dominoe_game* over = t.boardTile(c.over);
      ASSERT_NE(over, nullptr) << c.over;
      rx = over->x;
      ry = over->y;
    }
    to = t.fingerFor(rx + c.dx, ry + c.dy);
  }
  const rules::Board before = t.controller().state.match;
  t.dragTile(c.tile, to);

  const rules::Seat& me = t.controller().state.seats[0];
  if (!c.expected) {
    EXPECT_TRUE(me.hand.contains(tile(c.tile)));
    EXPECT_NE(t.handTile(c.tile), nullptr);
    EXPECT_TRUE(t.controller().state.match == before);
    return;
  }
  EXPECT_FALSE(me.hand.contains(tile(c.tile)));
  EXPECT_EQ(t.handTile(c.tile), nullptr);
  const rules::Board& after = t.controller().state.match;
  if (before.empty()) {
    EXPECT_EQ(after.origin, tile(c.tile));
  } else {
    ASSERT_TRUE(after.has(*c.expected));
    EXPECT_EQ(after.line(*c.expected).lastTile(), tile(c.tile)) << rules::Board_toText(after);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, HandDrop,
    ::testing::Values(
        DropCase{"EmptyBoard30Below", rules::Rules::Draw, "{}", {"25", "13"}, "25", "", 0, 0, 30, LineKey::L},
        DropCase{"EmptyBoard31Below", rules::Rules::Draw, "{}", {"25", "13"}, "25", "", 0, 0, 31, std::nullopt},
        DropCase{"EmptyBoardHighUp", rules::Rules::Draw, "{}", {"25", "13"}, "13", "", 300, -400, {}, LineKey::L},
        DropCase{"OneFittingEndFarAway", rules::Rules::Draw, kTwoEnds, {"25", "12"}, "25", "14", 200, -350, {},
                 LineKey::L},
        DropCase{"TwoEndsNearTheSecond", rules::Rules::Draw, kTwoEnds, {"12"}, "12", "14", 10, -10, {}, LineKey::R},
        DropCase{"TwoEndsNearTheFirst", rules::Rules::Draw, kTwoEnds, {"12"}, "12", "23", -10, 10, {}, LineKey::L},
        DropCase{"TwoEndsFarNearerTheSecond", rules::Rules::Draw, kTwoEnds, {"12"}, "12", "14", 250, -300, {},
                 std::nullopt},
        DropCase{"TwoEndsFarNearerTheFirst", rules::Rules::Draw, kTwoEnds, {"12"}, "12", "23", -250, -300, {},
                 LineKey::L},
        DropCase{"SpinnerWithLeftTaken", rules::Rules::Draw, R"({"0":"66","S":"66","L":"65","R":"6","U":"6","D":"6"})",
                 {"46"}, "46", "66", 0, 0, {}, LineKey::R},
        DropCase{"AllFivesSpinnerGoesUp", rules::Rules::AllFives,
                 R"({"0":"66","S":"66","L":"65","R":"63","U":"6","D":"6"})", {"46"}, "46", "66", 0, 0, {}, LineKey::U},
        DropCase{"AllFivesSpinnerThenDown", rules::Rules::AllFives,
                 R"({"0":"66","S":"66","L":"65","R":"63","U":"62","D":"6"})", {"46"}, "46", "66", 0, 0, {},
                 LineKey::D},
        DropCase{"LoneOriginSmallerPip", rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {"13"}, "13", "35", 0,
                 0, {}, LineKey::L},
        DropCase{"LoneOriginLargerPip", rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})", {"56"}, "56", "35", 0,
                 0, {}, LineKey::R}),
    [](const ::testing::TestParamInfo<DropCase>& p) { return std::string(p.param.name); });

bool anyPulsing(TableGame& t) {
  bool pulsing = false;
  t.game().world().each<Dominoe_game>([&](Dominoe_game& g) { pulsing = pulsing || g.animation_imHere; });
  return pulsing;
}

// Holds the tile over the table for a few frames, checks what shows meanwhile, then lets go.
void holdThenRelease(TableGame& t, Dominoe_hand& h, InputScript::Point to, const std::function<void()>& whileHeld) {
  t.game().script().drag({{h.x, h.y}, {(h.x + to.x) / 2, (h.y + to.y) / 2}, to, to});
  t.frames(3);
  whileHeld();
  t.stepUntil([&] { return t.game().script().idle(); });
  t.game().step();
}

TEST(HandDropPulse, PickingUpPulsesTheEndsThatTakeTheTile) {
  TableGame t;
  t.open(dropMatch(rules::Rules::Draw, kTwoEnds, {"25", "12"}));
  ASSERT_TRUE(t.untilLocalTurn());
  t.settle();
  Dominoe_hand* h = t.handTile("25");
  ASSERT_NE(h, nullptr);
  Dominoe_game* left = t.boardTile("23");
  holdThenRelease(t, *h, {h->x, h->y - 100}, [&] {
    EXPECT_TRUE(h->pressed);
    // The held tile is drawn in front of the chain, the pulsing ends included.
    EXPECT_LT(h->depth, Dominoe_game::kFrontDepth);
    EXPECT_TRUE(left->animation_imHere);
    EXPECT_EQ(left->depth, Dominoe_game::kFrontDepth);
    EXPECT_FALSE(t.boardTile("14")->animation_imHere);
    EXPECT_FALSE(t.boardTile("34")->animation_imHere);
  });
  EXPECT_FALSE(anyPulsing(t));
}

TEST(HandDropPulse, DimmedTilesCannotBePickedUp) {
  TableGame t;
  t.open(dropMatch(rules::Rules::Draw, kTwoEnds, {"12", "55"}));
  ASSERT_TRUE(t.untilLocalTurn());
  t.settle();
  Dominoe_hand* dimmed = t.handTile("55");
  ASSERT_NE(dimmed, nullptr);
  EXPECT_FALSE(dimmed->playable());
  const Dominoe_game* end = t.boardTile("14");
  holdThenRelease(t, *dimmed, t.fingerFor(end->x, end->y), [&] {
    EXPECT_FALSE(dimmed->pressed);
    EXPECT_FALSE(anyPulsing(t));
  });
  EXPECT_TRUE(t.controller().state.seats[0].hand.contains(tile("55")));
}

TEST(HandDropPulse, NothingReactsDuringAnotherPlayersTurn) {
  TableGame t;
  rules::MatchState state = dropMatch(rules::Rules::Draw, kTwoEnds, {"12", "25"});
  state.playerTurn = 1;
  t.open(state);
  t.frames(5);
  Dominoe_hand* h = t.handTile("12");
  ASSERT_NE(h, nullptr);
  // Even a tile left lit does not answer while the CPU holds the turn.
  h->alpha = Dominoe_hand::kPlayable;
  const Dominoe_game* end = t.boardTile("14");
  holdThenRelease(t, *h, t.fingerFor(end->x, end->y), [&] {
    EXPECT_FALSE(h->pressed);
    EXPECT_FALSE(anyPulsing(t));
  });
  EXPECT_TRUE(t.controller().state.seats[0].hand.contains(tile("12")));
}

// A mouse pointer does not hide the tile it holds, so the tile rides right under it; a finger
// would, so the tile rides 100 room pixels above it. The drop is judged where the tile is drawn.
struct PointerCase {
  const char* name;
  PointerSource source;
  double heldAbove;  // room pixels from the pointer up to the held tile
};

class HandDragPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(HandDragPointer, HeldTileRidesWhereThePointerLeavesItVisible) {
  const PointerCase& c = GetParam();
  TableGame t;
  t.open(dropMatch(rules::Rules::Draw, kTwoEnds, {"12"}));
  ASSERT_TRUE(t.untilLocalTurn());
  t.settle();
  Dominoe_hand* h = t.handTile("12");
  ASSERT_NE(h, nullptr);
  const Dominoe_game* second = t.boardTile("14");
  const InputScript::Point over = t.fingerFor(second->x, second->y, c.source);
  t.game().script().drag({{h->x, h->y}, {(h->x + over.x) / 2, (h->y + over.y) / 2}, over, over}, c.source);
  t.frames(3);
  ASSERT_TRUE(h->pressed);
  EXPECT_DOUBLE_EQ(h->heldOffset(), -c.heldAbove);
  const Input::Pointer& p = t.game().input().pointer();
  // The held tile lies over the end it is brought to.
  EXPECT_NEAR(p.roomX, second->x, 1e-6);
  EXPECT_NEAR(p.roomY + h->heldOffset(), second->y, 1e-6);
  t.stepUntil([&] { return t.game().script().idle(); });
  t.game().step();
  EXPECT_EQ(t.handTile("12"), nullptr);
  ASSERT_TRUE(t.controller().state.match.has(LineKey::R));
  EXPECT_EQ(t.controller().state.match.line(LineKey::R).lastTile(), tile("12"));
}

INSTANTIATE_TEST_SUITE_P(Pointers, HandDragPointer,
                         ::testing::Values(PointerCase{"Mouse", PointerSource::Mouse, 0},
                                           PointerCase{"Finger", PointerSource::Touch, Dominoe_hand::kHeldAbove}),
                         [](const ::testing::TestParamInfo<PointerCase>& p) { return std::string(p.param.name); });

// The same release point means different drops: 200 room pixels below the second end, a finger's
// tile lies 100 above the finger, near that end, while a mouse's tile lies at the pointer, too far
// from either end to choose one.
TEST(HandDragPointer, TheSameReleasePointDropsWhereTheTileIsDrawn) {
  for (PointerSource source : {PointerSource::Touch, PointerSource::Mouse}) {
    TableGame t;
    t.open(dropMatch(rules::Rules::Draw, kTwoEnds, {"12"}));
    ASSERT_TRUE(t.untilLocalTurn());
    t.settle();
    const Dominoe_game* second = t.boardTile("14");
    t.dragTile("12", {X_toGUI(second->x), Y_toGUI(second->y + 200)}, source);
    const bool played = t.handTile("12") == nullptr;
    EXPECT_EQ(played, source == PointerSource::Touch) << (source == PointerSource::Touch ? "finger" : "mouse");
  }
}

// Out of turn every tile is greyed but opaque, its pips untouched; on the turn the playable ones
// stand raised and outlined above the others.
TEST(HandLook, DimmedTilesStayOpaqueAndPlayableOnesStandOut) {
  TableGame t;
  rules::MatchState state = dropMatch(rules::Rules::Draw, kTwoEnds, {"12", "55"});
  state.playerTurn = 1;
  t.open(state);
  t.frames(2);
  for (const char* text : {"12", "55"}) {
    const Dominoe_hand::Look look = t.handTile(text)->look();
    EXPECT_DOUBLE_EQ(look.opacity, 1) << text;
    EXPECT_LT(look.body.r, 200) << text << ": a dimmed body reads as grey";
    EXPECT_GT(look.body.r, 100) << text << ": light enough for dark pips";
    EXPECT_DOUBLE_EQ(look.raisedBy, 0);
    EXPECT_FALSE(look.outlined);
  }
  ASSERT_TRUE(t.untilLocalTurn());
  const Dominoe_hand::Look lit = t.handTile("12")->look();
  const Dominoe_hand::Look dimmed = t.handTile("55")->look();
  EXPECT_TRUE(lit.outlined);
  EXPECT_GT(lit.raisedBy, 0);
  EXPECT_EQ(lit.body.r, 255);
  EXPECT_FALSE(dimmed.outlined);
  EXPECT_DOUBLE_EQ(dimmed.opacity, 1);
}

}  // namespace
}  // namespace qv::game::testing
