/*
 * Checks four room-bound requests, with and without arguments, in a fresh test game: each must
 * return kNoRequest while no room controller exists.
 */
#include "game/online/room_requests.h"

#include <gtest/gtest.h>

#include "game/testing/test_game.h"

namespace qv::game {
namespace {

TEST(RoomRequests, RoomBoundCallsWithNoRoomControllerSendNothing) {
  testing::TestGame g;
  EXPECT_EQ(onlineRoom_chat("hi"), kNoRequest);
  EXPECT_EQ(onlineRoom_viewer(), kNoRequest);
  EXPECT_EQ(onlineRoom_startRequest({"a", "b"}), kNoRequest);
  EXPECT_EQ(onlineRoom_exit(), kNoRequest);
}

}  // namespace
}  // namespace qv::game
