// The player badge: its name beside the picture and its box from the ring.

#include <gtest/gtest.h>

#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/table/player_profile.h"
#include "game/testing/test_game.h"

namespace qv::game::testing {
namespace {

TEST(PlayerProfile, TheLocalPlayerIsCalledYouInTheChosenLanguage) {
  TestGame t;
  Art_registerAll(t.game());
  Ref<PlayerProfile_gui> badge = t->create<PlayerProfile_gui>(100, 100);
  badge->nickname = "Ana";
  badge->uid = "u1";
  EXPECT_EQ(badge->shownName(), "Ana");
  badge->myUid = "u1";
  EXPECT_EQ(badge->shownName(), Trans("you"));
  EXPECT_NE(Trans("you"), "Ana");
  // shownName() translates on each call, so a switch of language shows without touching the badge.
  Translator_setlanguage("es");
  EXPECT_EQ(badge->shownName(), Trans("you"));
  badge->draw_nickname_me = false;
  EXPECT_EQ(badge->shownName(), "Ana");
  // The language is not set on the badge and would outlast it, so it is put back for the tests
  // that follow.
  Translator_setlanguage("en");
}

TEST(PlayerProfile, ItsBoxIsTheRingAtItsScale) {
  TestGame t;
  Art_registerAll(t.game());
  Ref<PlayerProfile_gui> badge = t->create<PlayerProfile_gui>(100, 100);
  badge->xscale = badge->yscale = 0.6;
  const Rect box = badge->boundingBox();
  EXPECT_NEAR(box.w, 220 * 0.6, 1e-9);
  EXPECT_NEAR(box.h, 220 * 0.6, 1e-9);
  // The box spans 34 to 166, 66 to each side of x = 100, which holds only while the ring's origin
  // is at its middle.
  EXPECT_NEAR(box.x + box.w / 2, 100, 1e-9);
  EXPECT_EQ(badge->spr_flag, kNoSprite);
  EXPECT_EQ(badge->myUid, "noone");
  EXPECT_EQ(badge->draw_dir, PlayerProfile::kBelow);
}

}  // namespace
}  // namespace qv::game::testing
