// The signs in the middle of the table rest where they cover no tile of the board or the hand and
// no other sign; the pass marks of a blocked hand stand beside the seats, off their pictures.

#include <gtest/gtest.h>

#include "game/match/game_vizual_inout.h"
#include "game/match/sign_spot.h"
#include "game/table/dominoe_start_pod.h"
#include "game/table/game_vizual_feature.h"
#include "game/ui/gui_coordinates.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

bool meets(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

void expectOnNoTile(ClientGame& client, const Rect& sign, const char* what) {
  for (const Rect& tile : Sign_tileBoxes(client.game()))
    EXPECT_FALSE(meets(sign, tile)) << what << " covers a tile at " << tile.x << ", " << tile.y;
}

// A resumed Draw match whose chain runs through the middle of the table.
TEST(SignPlaces, AResumedMatchShowsItsSignsOffTheChain) {
  ClientGame client;
  client.openMatch(cpuMatch(rules::Rules::Draw, R"({"0":"12","L":"1350","R":"2345601"})",
                            {handOf({"14", "15", "16"}), handOf({"24", "25", "26", "44"})}));
  auto* start = client.find<Game_start>();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(client.stepUntil([&] { return start->placed; }, 5));
  expectOnNoTile(client, start->restingBox(), "the start sign");
  ASSERT_TRUE(client.stepUntil([&] { return client.find<Game_yourTurn>() && client.find<Game_yourTurn>()->placed; },
                               Dominoes_player::kFirstTurnFrames + Game_yourTurn::kEnterAfter + 30));
  auto* turn = client.find<Game_yourTurn>();
  expectOnNoTile(client, turn->restingBox(), "the your-turn sign");
  if (auto* still = client.find<Game_start>(); still && !still->exit_) {
    EXPECT_FALSE(meets(still->restingBox(), turn->restingBox()));
  }
  // It slides in and out level with its spot.
  const double restY = turn->goY;
  ASSERT_TRUE(client.stepUntil([&] { return turn->exit_; }, 60));
  client.frames(3);
  EXPECT_DOUBLE_EQ(turn->y, restY);
}

// A new deal, the local seat to open: the board is empty and the start marker is the drop target.
TEST(SignPlaces, TheOpeningYourTurnSignLeavesTheStartMarkerFree) {
  ClientGame client;
  client.openMatch(cpuMatch(rules::Rules::Draw, "{}",
                            {handOf({"66", "56", "13", "14", "15", "16", "04"}),
                             handOf({"55", "45", "02", "03", "12", "23", "46"})}));
  ASSERT_TRUE(client.stepUntil([&] { return client.find<Game_yourTurn>() && client.find<Game_yourTurn>()->placed; },
                               Dominoes_player::kFirstTurnFrames + Game_yourTurn::kEnterAfter + 30));
  auto* pod = client.find<Dominoe_startPod>();
  ASSERT_NE(pod, nullptr);
  const Rect room = pod->boundingBox();
  const Rect marker{X_toGUI(room.x), Y_toGUI(room.y), X_toGUI(room.x + room.w) - X_toGUI(room.x),
                    Y_toGUI(room.y + room.h) - Y_toGUI(room.y)};
  ASSERT_GT(marker.w, 0);
  EXPECT_FALSE(meets(client.find<Game_yourTurn>()->restingBox(), marker));
}

// Block: the CPU holds neither a 5 nor a 6 and passes; the local turn follows at once.
TEST(SignPlaces, ThePassSignAndTheYourTurnSignKeepApart) {
  ClientGame client;
  rules::MatchState state = cpuMatch(rules::Rules::Block, R"({"0":"56","L":"5","R":"6"})",
                                     {handOf({"66", "00", "01", "02", "03", "04", "11"}),
                                      handOf({"12", "13", "14", "22", "23", "24"})});
  state.playerTurn = 1;
  client.openMatch(state);
  ASSERT_TRUE(client.stepUntil([&] { return client.exists<Game_block>(); }, 200));
  auto* pass = client.find<Game_block>();
  expectOnNoTile(client, pass->centreBox(), "the pass sign");
  const Dominoes_player* cpu = client.controller()->seatOf("CPU_1").get();
  ASSERT_NE(cpu, nullptr);
  EXPECT_FALSE(meets(pass->boundingBox(), cpu->boundingBox())) << "it starts beside the seat's picture";
  ASSERT_TRUE(client.stepUntil([&] { return client.find<Game_yourTurn>() && client.find<Game_yourTurn>()->placed; }, 200));
  auto* turn = client.find<Game_yourTurn>();
  expectOnNoTile(client, turn->restingBox(), "the your-turn sign");
  if (client.exists<Game_block>()) {
    EXPECT_FALSE(meets(turn->restingBox(), client.find<Game_block>()->centreBox()));
  }
}

// Block, two seats: the local "66" closes both ends.
TEST(SignPlaces, TheBlockedSignCoversNoTileAndTheMarksNoPicture) {
  ClientGame client;
  playTheBlockingDouble(client);
  if (::testing::Test::HasFatalFailure()) return;
  auto* blocked = client.find<Game_blockedGame>();
  ASSERT_NE(blocked, nullptr);
  ASSERT_TRUE(client.stepUntil([&] { return blocked->placed; }, 5));
  expectOnNoTile(client, blocked->restingBox(), "the blocked-game sign");
  ASSERT_EQ(blocked->marks.size(), 2u);
  for (const Ref<Game_block>& mark : blocked->marks) {
    ASSERT_TRUE(mark.exists());
    client.game().world().each<Dominoes_player>([&](Dominoes_player& seat) {
      EXPECT_FALSE(meets(mark->boundingBox(), seat.boundingBox())) << seat.uid;
      EXPECT_FALSE(meets(mark->boundingBox(), blocked->restingBox()));
    });
  }
}

}  // namespace
}  // namespace qv::game::testing
