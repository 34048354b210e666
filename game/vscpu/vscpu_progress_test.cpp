/*
 * Records wins through the globals and files of a test game, then checks the highest stage read
 * back for each rule set.
 */
#include "game/vscpu/vscpu_progress.h"

#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "game/testing/test_game.h"

namespace qv::game {
namespace {

class Progress : public ::testing::Test {
 protected:
  void win(int rules, int stage) {
    // vsCPU_success() has no parameters and reads the globals, so they are set first. The values
    // follow the field order of the struct: rules, then level.
    vsCPU_globals() = {rules, stage};
    vsCPU_success();
  }
  testing::TestGame client;
};

TEST_F(Progress, NoFileMeansNoStageWon) {
  for (int rules = 0; rules < 3; ++rules) EXPECT_EQ(vsCPU_highestWon(rules), 0);
}

TEST_F(Progress, EachRuleSetKeepsItsOwnLadder) {
  win(0, 1);
  win(0, 2);
  win(1, 1);
  EXPECT_EQ(vsCPU_highestWon(0), 2);
  EXPECT_EQ(vsCPU_highestWon(1), 1);
  // No win was recorded under rules 2, so progress from the other two must not show up here.
  EXPECT_EQ(vsCPU_highestWon(2), 0);
  EXPECT_TRUE(client->files().exists("Rules0_cpu_file.dat"));
  EXPECT_TRUE(client->files().exists("Rules1_cpu_file.dat"));
}

TEST_F(Progress, ReplayingAnEarlierStageKeepsTheHighest) {
  win(2, 6);
  // The lower stage is won last, so simply overwriting the stored value would leave 2.
  win(2, 2);
  EXPECT_EQ(vsCPU_highestWon(2), 6);
}

// A match opened directly on a later stage (the command line) records that stage when won.
TEST_F(Progress, AFirstWinRecordsTheStageWon) {
  win(1, 9);
  EXPECT_EQ(vsCPU_highestWon(1), 9);
}

TEST_F(Progress, ADamagedFileCountsAsNoStageWon) {
  win(0, 3);
  // Puts plain text where a protected file is expected. The result must be 0, neither the 24 named
  // in the text nor the 3 won before.
  ASSERT_TRUE(client->files().writeText("Rules0_cpu_file.dat", "{\"level\": 24}"));
  EXPECT_EQ(vsCPU_highestWon(0), 0);
}

}  // namespace
}  // namespace qv::game
