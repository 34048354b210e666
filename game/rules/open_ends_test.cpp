/*
 * Checks the open ends on board records written as JSON, without a match, hands or turns. Two
 * parameterised suites cover the list of ends and the line chosen for a drop on the centre, and
 * single tests cover pip matching and the tile at an end. In a record, a line of one pip holds no
 * tile and each further pip adds one, so "653" stands for the tiles 56 and 35.
 */
#include "game/rules/open_ends.h"

#include <gtest/gtest.h>

#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using test::board;
using test::tile;

std::string describe(const OpenEndList& ends) {
  std::string out;
  // The list iterates in table order whatever the order of adding, so a plain string comparison is
  // enough.
  for (OpenEnd e : ends) out += e.centre ? 'C' : LineKey_char(e.line);
  return out;
}

struct EndsCase {
  const char* record;
  bool spinner4;
  const char* ends;  // C for the centre tile, then line keys
};

class OpenEnds : public ::testing::TestWithParam<EndsCase> {};

TEST_P(OpenEnds, DerivedFromTheRecord) {
  const EndsCase& c = GetParam();
  EXPECT_EQ(describe(Dominoe_getEndpoints_ins(board(c.record), c.spinner4)), c.ends) << c.record;
}

// In the second record both sides are bare, so only the centre is open. In the third, L holds 13
// and R is bare, which gives "CL"; once R has 56 as well, the origin is covered and "LR" remains.
INSTANTIATE_TEST_SUITE_P(
    Record, OpenEnds,
    ::testing::Values(EndsCase{"{}", false, ""}, EndsCase{R"({"0":"35","L":"3","R":"5"})", false, "C"},
                      EndsCase{R"({"0":"35","L":"31","R":"5"})", false, "CL"},
                      EndsCase{R"({"0":"35","L":"31","R":"56"})", false, "LR"},
                      EndsCase{R"({"0":"44","L":"4","R":"4","U":"4","D":"4","S":"44"})", false, "C"},
                      // The spinner stays open while a playable side is free: "U" and "D" only count under All Fives.
                      EndsCase{R"({"0":"44","L":"41","R":"42","U":"4","D":"4","S":"44"})", false, "LR"},
                      EndsCase{R"({"0":"44","L":"41","R":"42","U":"4","D":"4","S":"44"})", true, "CLR"},
                      EndsCase{R"({"0":"44","L":"41","R":"42","U":"43","D":"45","S":"44"})", true, "LRUD"},
                      EndsCase{R"({"0":"35","L":"653","R":"6","U":"6","D":"6","S":"66"})", false, "CL"}));

TEST(OpenEnds, OriginTakesOnlyTheFreeSidesPip) {
  // Origin 35 with "L" free and "R" taken: a tile showing 5 but not 3 cannot go at the origin.
  const Board b = board(R"({"0":"35","L":"3","R":"56"})");
  // The 5 of the origin is already covered by 56, so a matching pip alone is not enough.
  EXPECT_FALSE(Dominoe_canEndpointMatch(b, OpenEnd::atCentre(), tile("25")));
  EXPECT_TRUE(Dominoe_canEndpointMatch(b, OpenEnd::atCentre(), tile("23")));
  EXPECT_TRUE(Dominoe_canEndpointMatch(b, OpenEnd::atLine(LineKey::R), tile("26")));
  // 36 fits twice: its 3 at the free side of the origin, its 6 at the end of R.
  EXPECT_EQ(describe(Dominoes_getEndpointMatchs(b, false, tile("36"))), "CR");
}

TEST(OpenEnds, SpinnerTakesItsPip) {
  const Board b = board(R"({"0":"55","L":"53","R":"5","U":"5","D":"5","S":"55"})");
  EXPECT_TRUE(Dominoe_canEndpointMatch(b, OpenEnd::atCentre(), tile("15")));
  EXPECT_FALSE(Dominoe_canEndpointMatch(b, OpenEnd::atCentre(), tile("13")));
  // 35 meets the spinner with its 5 and the open 3 of L with its 3. R, U and D are bare and so add
  // no ends of their own.
  EXPECT_EQ(describe(Dominoes_getEndpointMatchs(b, true, tile("35"))), "CL");
}

struct DropCase {
  const char* record;
  bool spinner4;
  const char* tile;
  LineKey key;
};

class DropLine : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropLine, TheCentreGivesTheFirstFreeSide) {
  const DropCase& c = GetParam();
  // Only the centre needs a choice; for any other end the function returns that end's own line.
  EXPECT_EQ(Dominoes_endpointLineKey(board(c.record), c.spinner4, OpenEnd::atCentre(), tile(c.tile)), c.key);
}

// The first three records fill the spinner's sides one after another, so the same tile 15 goes to
// R, then U, then D. The last two have no spinner, and the pip decides: 13 goes to the 3 on L, 56
// to the 5 on R.
INSTANTIATE_TEST_SUITE_P(
    Record, DropLine,
    ::testing::Values(DropCase{R"({"0":"55","L":"53","R":"5","U":"5","D":"5","S":"55"})", false, "15", LineKey::R},
                      DropCase{R"({"0":"55","L":"53","R":"52","U":"5","D":"5","S":"55"})", true, "15", LineKey::U},
                      DropCase{R"({"0":"55","L":"53","R":"52","U":"54","D":"5","S":"55"})", true, "15", LineKey::D},
                      DropCase{R"({"0":"35","L":"3","R":"5"})", false, "13", LineKey::L},
                      DropCase{R"({"0":"35","L":"3","R":"5"})", false, "56", LineKey::R}));

TEST(OpenEnds, TileAtAnEnd) {
  const Board b = board(R"({"0":"35","L":"653","R":"6","U":"6","D":"6","S":"66"})");
  EXPECT_EQ(OpenEnd_tile(b, OpenEnd::atCentre()).text(), "66");
  // L runs from the spinner through 56 to 35, and the last tile, not the one next to the spinner,
  // is the open one.
  EXPECT_EQ(OpenEnd_tile(b, OpenEnd::atLine(LineKey::L)).text(), "35");
}

}  // namespace
}  // namespace qv::rules
