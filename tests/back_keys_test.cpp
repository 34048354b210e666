// Escape and Backspace go back as the screen's back arrow would: the pop-up in front hears them
// first, a running match asks before it is left, and the boneyard panel lets the arrow through.

#include <gtest/gtest.h>

#include "engine/io/data_folder.h"
#include "game/profile/popup_leave_match.h"
#include "game/profile/room_back.h"
#include "game/table/dominoe_boneyard.h"
#include "game/vscpu/popup_last_match.h"
#include "game/vscpu/menu_vscpu.h"
#include "game/vscpu/stage_save.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

// Block, two seats: the local seat opens with "66".
rules::MatchState blockDeal() {
  return cpuMatch(rules::Rules::Block, "{}",
                  {handOf({"66", "56", "13", "14", "15", "16", "04"}), handOf({"55", "45", "02", "03", "12", "23", "46"})});
}

// Draw, spinner 66 alone and no 6 in the local hand: the local turn opens the boneyard panel.
rules::MatchState mustDraw() {
  return cpuMatch(rules::Rules::Draw, R"({"0":"66","S":"66","L":"6","R":"6","U":"6","D":"6"})",
                  {handOf({"00", "01", "02", "03", "04", "05", "11"}), handOf({"06", "16", "36", "46", "56", "12"})});
}

class BackKeys : public ::testing::Test {
 protected:
  void press(int key) {
    client.game().script().key(key);
    client.playScript();
  }
  // The local seat's first move, so the match has a save to keep.
  void openAndPlay() {
    client.openMatch(blockDeal());
    ASSERT_TRUE(client.stepUntil([&] { return client.anyLit(); }));
    client.dragTileOnto("66", 360, 640);
    ASSERT_TRUE(Dominoes_stage_exists());
  }
  Dominoe_Boneyard* panelShown() {
    EXPECT_TRUE(client.stepUntil([&] {
      auto* p = client.find<Dominoe_Boneyard>();
      return p && !p->paused && std::abs(p->x - p->goX) < 2;
    }));
    return client.find<Dominoe_Boneyard>();
  }

  ClientGame client;
};

struct ScreenCase {
  const char* screen;
  const char* backTo;
};

TEST_F(BackKeys, EachMenuScreenGoesWhereItsArrowLeads) {
  const ScreenCase cases[] = {
      {screens::kChooseRules, screens::kMainMenu},
      {screens::kStageList, screens::kChooseRules},
      {screens::kMainMenu, screens::kMainMenu},
  };
  for (const ScreenCase& c : cases) {
    for (int key : {keys::Escape, keys::Backspace}) {
      SCOPED_TRACE(std::string(c.screen) + (key == keys::Escape ? " Escape" : " Backspace"));
      client.open(c.screen);
      press(key);
      EXPECT_EQ(client.screen(), c.backTo);
    }
  }
}

TEST_F(BackKeys, ARunningMatchAsksAndNoStaysAtTheTable) {
  openAndPlay();
  press(keys::Escape);
  ASSERT_TRUE(client.untilCentred<Popup_leaveMatch>());
  EXPECT_EQ(client.screen(), screens::kVsCpuGame);
  // A second Escape is the NO of the question, not a second leaving.
  press(keys::Escape);
  ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Popup_leaveMatch>(); }));
  client.frames(30);
  EXPECT_EQ(client.screen(), screens::kVsCpuGame);
  ASSERT_TRUE(client.stepUntil([&] { return client.boardTile("46") != nullptr; }, 300)) << "the match plays on";
}

TEST_F(BackKeys, YesLeavesForTheStageListAndKeepsTheSave) {
  openAndPlay();
  press(keys::Backspace);
  ASSERT_TRUE(client.untilCentred<Popup_leaveMatch>());
  const auto* ask = client.find<Popup_leaveMatch>();
  client.tapGui(ask->x + 90, ask->button_y);
  ASSERT_TRUE(client.stepUntil([&] { return client.screen() == screens::kStageList; }));
  EXPECT_TRUE(Dominoes_stage_exists());
}

TEST_F(BackKeys, ThePopupInFrontClosesFirstAndTheResumeOfferKeepsItsSave) {
  openAndPlay();
  client.open(screens::kMainMenu);
  const Menu_vsCPU* button = client.find<Menu_vsCPU>();
  ASSERT_NE(button, nullptr);
  client.tapRoom(button->x, button->y);
  ASSERT_TRUE(client.untilCentred<Popup_lastMatch>());
  press(keys::Escape);
  ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Popup_lastMatch>(); }));
  client.frames(5);
  EXPECT_EQ(client.screen(), screens::kMainMenu);
  EXPECT_TRUE(Dominoes_stage_exists()) << "closing the offer is not declining it";
}

TEST_F(BackKeys, TheArrowLeavesPastTheBoneyardPanel) {
  client.openMatch(mustDraw());
  ASSERT_NE(panelShown(), nullptr);
  const auto* arrow = client.find<RoomBack_gui>();
  ASSERT_NE(arrow, nullptr);
  const auto box = arrow->boundingBox();
  client.tapGui(box.x + box.w / 2, box.y + box.h / 2);
  ASSERT_TRUE(client.stepUntil([&] { return client.screen() == screens::kStageList; }, 10));
  EXPECT_FALSE(client.exists<Dominoe_Boneyard>());
}

TEST_F(BackKeys, EscapeOverTheBoneyardAsksWithThePanelHiddenAndNoBringsItBack) {
  client.openMatch(mustDraw());
  Dominoe_Boneyard* panel = panelShown();
  ASSERT_NE(panel, nullptr);
  const std::size_t bones = panel->bones.size();
  press(keys::Escape);
  ASSERT_TRUE(client.untilCentred<Popup_leaveMatch>());
  EXPECT_TRUE(panel->paused);
  // A tap where a bone lies, under the question, draws nothing.
  const auto* bone = panel->bones.front().get();
  ASSERT_NE(bone, nullptr);
  client.tapGui(bone->x, bone->y);
  EXPECT_EQ(client.controller()->state.seats[0].hand.size(), 7u);
  press(keys::Escape);
  ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Popup_leaveMatch>(); }));
  EXPECT_FALSE(panel->paused);
  EXPECT_EQ(panel->bones.size(), bones);
  EXPECT_EQ(client.screen(), screens::kVsCpuGame);
}

}  // namespace
}  // namespace qv::game::testing
