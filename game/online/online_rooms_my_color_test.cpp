/*
 * Taps the picker through scripted input and checks the colour index and the send timer, both for
 * presses on the disc and for one outside it.
 */
#include "game/online/online_rooms_my_color.h"

#include <gtest/gtest.h>

#include "game/testing/test_game.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game {
namespace {

TEST(MyColor, EachPressMovesOnAndTheSixthComesBackToBlack) {
  testing::TestGame g;
  g.openScreen("lobby", 720, 1280);
  auto picker = g->create<OnlineRooms_myColor>(600, 600);
  std::vector<int> seen;
  for (int press = 0; press < 6; ++press) {
    g->script().tap(X_toGUI(picker->x), Y_toGUI(picker->y));
    g.frames(2);
    // Index 0 is the starting colour, so the first value recorded is the second in the list.
    seen.push_back(picker->color());
  }
  EXPECT_EQ(seen, (std::vector<int>{16711680, 8388736, 16711935, 32768, 8421504, 0}));
  // The choice goes out once, a second after the last press.
  EXPECT_TRUE(picker->timerActive(0));
  // More than 27 frames must remain, which holds only if the sixth press restarted the timer.
  EXPECT_GT(picker->timerLeft(0), OnlineRooms_myColor::kSendDelayFrames - 3);
}

TEST(MyColor, APressOutsideTheDiscChangesNothing) {
  testing::TestGame g;
  g.openScreen("lobby", 720, 1280);
  auto picker = g->create<OnlineRooms_myColor>(600, 600);
  // An offset of 60 lies beyond the radius of 50.
  g->script().tap(X_toGUI(picker->x + 60), Y_toGUI(picker->y));
  g.frames(2);
  EXPECT_EQ(picker->ind, 0);
  EXPECT_FALSE(picker->timerActive(0));
}

}  // namespace
}  // namespace qv::game
