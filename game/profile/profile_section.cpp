/*
 * Builds the section around one point, the centre of the picture, with fixed offsets for the rest.
 * Four buttons are also tied to the picture through `parrent`; the controller, the name, the two
 * lower buttons and the location entity get no such reference. With the centre at (540, 400), the
 * name lands at (540, 575), the email button at (430, 690) and the statistics button at (650,
 * 690).
 */
#include "game/profile/profile_section.h"

#include "engine/core/game.h"
#include "game/profile/geo_location.h"
#include "game/profile/profile_section_buttons.h"
#include "game/profile/profile_section_controller.h"
#include "game/profile/profile_section_my_pic.h"
#include "game/profile/profile_section_name.h"

namespace qv::game {
namespace {

// Offsets from the picture's centre.
constexpr double kNameBelow = 175;
constexpr double kEditMarkOffset = 80;
constexpr double kSideButtonsX = 200;
constexpr double kSideButtonsY = 55;
constexpr double kLowerButtonsX = 110;
constexpr double kLowerButtonsBelow = 290;
constexpr int kButtonsDepth = -1;

template <class Kind>
void attach(Game& game, const Ref<ProfileSection_myPic>& pic, const char* picture, double x, double y) {
  auto button = game.create<Kind>(x, y);
  button->sprite = game.canvas().findSprite(picture);
  button->depth = kButtonsDepth;
  // Set after creation, so a Kind's create() cannot count on having its parent yet.
  button->parrent = pic;
}

template <class Kind>
void button(Game& game, const char* picture, double x, double y) {
  auto made = game.create<Kind>(x, y);
  made->sprite = game.canvas().findSprite(picture);
}

}  // namespace

void ProfileSection_place(Game& game, double x, double y) {
  // Must stay ahead of the picture and the name, whose create() already reads the profile.
  game.create<ProfileSection_controller>(x, y);
  const Ref<ProfileSection_myPic> pic = game.create<ProfileSection_myPic>(x, y);
  game.create<ProfileSection_name>(x, y + kNameBelow);
  attach<ProfileSection_edit_pic>(game, pic, "Spr_button_editPhoto", x + kEditMarkOffset, y + kEditMarkOffset);
  attach<ProfileSection_Help>(game, pic, "Spr_button_help", x - kSideButtonsX, y - kSideButtonsY);
  attach<ProfileSection_Facebook>(game, pic, "Spr_button_social", x - kSideButtonsX, y + kSideButtonsY);
  attach<ProfileSection_setting>(game, pic, "Spr_button_settings", x + kSideButtonsX, y - kSideButtonsY);
  button<ProfileSection_email>(game, "Spr_button_email", x - kLowerButtonsX, y + kLowerButtonsBelow);
  button<ProfileSection_statistics>(game, "Spr_button_statistics", x + kLowerButtonsX, y + kLowerButtonsBelow);
  game.create<GeoLocation>(x, y);
}

}  // namespace qv::game
