/*
 * Combines the pointer, pop-up and visibility checks that decide whether a press counts for an
 * entity; the stricter test adds the picture's fade.
 */
#include "game/profile/profile_section_press.h"

#include "engine/core/game.h"
#include "game/profile/profile_section_my_pic.h"
#include "game/ui/popup.h"

namespace qv::game {

bool ProfileSection_pressed(const Entity& entity) {
  // The pointer is compared in room coordinates, so this does not suit GUI-layer entities.
  const Input::Pointer& p = entity.game().input().pointer();
  return p.pressed && !Popup_isOn() && entity.visible && entity.containsPoint(p.roomX, p.roomY);
}

bool ProfileSection_pressedAtHome(const Entity& entity) {
  return ProfileSection_pressed(entity) && !ProfileSection_pictureAway(entity.game());
}

bool ProfileSection_pictureAway(Game& game) {
  const auto pic = game.world().find<ProfileSection_myPic>();
  return pic && pic->fade <= ProfileSection_myPic::kAwayFade;
}

}  // namespace qv::game
