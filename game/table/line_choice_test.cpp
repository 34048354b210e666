// The line a released tile goes to, from the drop point and the open ends on screen.

#include "game/table/line_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/rules/board_json.h"

namespace qv::game {
namespace {

using rules::LineKey;
using rules::OpenEnd;

struct ChoiceCase {
  const char* name;
  const char* record;
  bool spinner4;
  const char* tile;
  std::vector<EndOnScreen> ends;
  double dropX, dropY;
  std::optional<LineKey> expected;
};

// Origin 34 with 23 on "L" (open 2) and 14 on "R" (open 1): tile 12 fits both ends.
const char* kTwoEnds = R"({"0":"34","L":"32","R":"41"})";
const std::vector<EndOnScreen> kTwoEndsOnScreen = {{OpenEnd::atLine(LineKey::L), 260, 640},
                                                    {OpenEnd::atLine(LineKey::R), 460, 640}};

class LineChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LineChoice, PicksTheLine) {
  const ChoiceCase& c = GetParam();
  auto board = rules::Board_fromText(c.record);
  ASSERT_TRUE(board.ok()) << board.error();
  const auto tile = rules::Tile::fromText(c.tile);
  ASSERT_TRUE(tile);
  EXPECT_EQ(Dominoes_chooseLine(board.value(), c.spinner4, *tile, c.ends, c.dropX, c.dropY), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, LineChoice,
    ::testing::Values(
        ChoiceCase{"EmptyBoardIsLeft", "{}", false, "25", {}, 0, 0, LineKey::L},
        ChoiceCase{"NearTheSecondEnd", kTwoEnds, false, "12", kTwoEndsOnScreen, 470, 630, LineKey::R},
        ChoiceCase{"NearTheFirstEnd", kTwoEnds, false, "12", kTwoEndsOnScreen, 250, 650, LineKey::L},
        // Far from both: the first end in order is also the nearer, so the counter stays at 1.
        ChoiceCase{"FarButFirstIsNearer", kTwoEnds, false, "12", kTwoEndsOnScreen, 0, 300, LineKey::L},
        // Far from both and nearer the second: the counter reaches 2, nothing is chosen.
        ChoiceCase{"FarAndSecondIsNearer", kTwoEnds, false, "12", kTwoEndsOnScreen, 800, 300, std::nullopt},
        ChoiceCase{"JustWithinReach", kTwoEnds, false, "12", kTwoEndsOnScreen, 660 - 0.5, 640, LineKey::R},
        ChoiceCase{"JustOutOfReach", kTwoEnds, false, "12", kTwoEndsOnScreen, 660, 640, std::nullopt},
        // 25 fits only "L": played there however far it is dropped.
        ChoiceCase{"OneFittingEndAnywhere", kTwoEnds, false, "25", kTwoEndsOnScreen, 900, 100, LineKey::L},
        ChoiceCase{"OneFittingEndOnTheOther", kTwoEnds, false, "16", kTwoEndsOnScreen, 250, 640, LineKey::R},
        ChoiceCase{"NoFittingEnd", kTwoEnds, false, "55", kTwoEndsOnScreen, 260, 640, std::nullopt},
        ChoiceCase{"LoneOriginSmallerPip", R"({"0":"35","L":"3","R":"5"})", false, "13",
                   {{OpenEnd::atCentre(), 360, 640}}, 360, 640, LineKey::L},
        ChoiceCase{"LoneOriginLargerPip", R"({"0":"35","L":"3","R":"5"})", false, "56",
                   {{OpenEnd::atCentre(), 360, 640}}, 360, 640, LineKey::R},
        ChoiceCase{"SpinnerWithLeftTaken", R"({"0":"66","S":"66","L":"65","R":"6","U":"6","D":"6"})", false, "46",
                   {{OpenEnd::atCentre(), 360, 640}, {OpenEnd::atLine(LineKey::L), 260, 640}}, 360, 640, LineKey::R},
        ChoiceCase{"SpinnerFourSidesGoesUp", R"({"0":"66","S":"66","L":"65","R":"63","U":"6","D":"6"})", true, "46",
                   {{OpenEnd::atCentre(), 360, 640},
                    {OpenEnd::atLine(LineKey::L), 260, 640},
                    {OpenEnd::atLine(LineKey::R), 460, 640}},
                   360, 640, LineKey::U},
        ChoiceCase{"SpinnerFourSidesThenDown", R"({"0":"66","S":"66","L":"65","R":"63","U":"62","D":"6"})", true,
                   "46",
                   {{OpenEnd::atCentre(), 360, 640},
                    {OpenEnd::atLine(LineKey::L), 260, 640},
                    {OpenEnd::atLine(LineKey::R), 460, 640},
                    {OpenEnd::atLine(LineKey::U), 360, 540}},
                   360, 640, LineKey::D}),
    [](const ::testing::TestParamInfo<ChoiceCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv::game
