/*
 * Runs the avatar choices from their slide to the player's pick. The shared step() moves a choice,
 * removes it once it is on its way out, and otherwise passes a press to choose(). A default avatar
 * is applied at once, while the gallery only sends a request whose answer the profile picture
 * handles later.
 */
#include "game/profile/profile_section_choose.h"

#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "game/profile/profile_files.h"
#include "game/profile/profile_section_gallery.h"
#include "game/profile/profile_section_my_pic.h"
#include "game/profile/profile_section_press.h"
#include "game/profile/profile_section_record.h"
#include "game/services/sound_adapter.h"

namespace qv::game {

void ProfileSection_choice::create() {
  ProfileSection_move::create();
  startX = x;
}

void ProfileSection_choice::step() {
  ProfileSection_move::step();
  // Strictly greater, because a choice still waiting for its start delay sits exactly at startX
  // and must survive.
  if (x > startX) {
    destroy();
    return;
  }
  if (ProfileSection_pressed(*this)) {
    Sound_Adapter_play(kSoundClick, kClickPriority, false);
    choose();
  }
}

void ProfileSection_choose_default::setAvatar(std::string name, double scale) {
  avatar = std::move(name);
  sprite = game().canvas().findSprite(avatar);
  xscale = yscale = scale;
}

void ProfileSection_choose_default::choose() {
  // Has to come before loadShownPicture(), which prefers this file to the avatar.
  game().files().remove(profile_files::kOwnPicture);
  Profile_store(game(), "photo", avatar);
  ProfileSection_publish(game(), "photo", avatar);
  if (auto pic = game().world().find<ProfileSection_myPic>()) {
    pic->closeChoice();
    pic->loadShownPicture();
  }
}

void ProfileSection_choose_gallery::create() {
  ProfileSection_choice::create();
  sprite = game().canvas().findSprite("Spr_button_gallery");
  xscale = yscale = 0.5;
}

void ProfileSection_choose_gallery::choose() { ProfileSection_askGallery(game()); }

}  // namespace qv::game
