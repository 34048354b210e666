/*
 * Turns presses on the section's buttons into their actions. The attached buttons share one
 * step(), which tests the press and hands it to the subclass's press(), while the email and
 * statistics buttons test it in their own step(). The settings button can also act without a
 * press, driven by a timer that create() starts.
 */
#include "game/profile/profile_section_buttons.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/sys/system.h"
#include "game/i18n/translator.h"
#include "game/profile/popup_settings.h"
#include "game/profile/profile_files.h"
#include "game/profile/profile_section_press.h"
#include "game/services/sound_adapter.h"
#include "game/ui/popup.h"
#include "game/ui/popup_ok.h"

namespace qv::game {
namespace {

constexpr double kButtonScale = 0.5;

void click() { Sound_Adapter_play(kSoundClick, kClickPriority, false); }

void openSettingAddress(Game& game, const char* key) {
  const std::string address = game.setting(key);
  if (!openAddress(address)) logLine("profile", std::string("the address of \"") + key + "\" could not be opened");
}

// Services are looked up by type, so the opener gets a type of its own; the setter and the
// statistics button reach the same object through it.
struct LeaderboardHook {
  LeaderboardOpener open;
};

}  // namespace

void ProfileSection_attachedButton::step() {
  attached_parrent::step();
  if (ProfileSection_pressedAtHome(*this)) press();
}

void ProfileSection_Help::press() {
  click();
  openSettingAddress(game(), "help_video_url");
}

void ProfileSection_Facebook::press() {
  openSettingAddress(game(), "social_url");
  click();
}

void ProfileSection_setting::create() {
  attached_parrent::create();
  if (!Profile_settingsDone(game())) setTimer(kAutoOpenTimer, 1);
}

void ProfileSection_setting::timer(int slot) {
  if (slot != kAutoOpenTimer) return;
  // Armed again before the checks, so an early return means another try 30 frames later; only
  // opening the pop-up ends the polling.
  setTimer(kAutoOpenTimer, kAutoOpenPollFrames);
  if (Popup_isOn() || ProfileSection_pictureAway(game())) return;
  stopTimer(kAutoOpenTimer);
  game().create<Popup_Settings>(0, 0);
}

void ProfileSection_setting::press() {
  click();
  // Without this a pending automatic opening would bring up the pop-up a second time after the
  // player's own press.
  stopTimer(kAutoOpenTimer);
  game().create<Popup_Settings>(0, 0);
}

void ProfileSection_email::create() { xscale = yscale = kButtonScale; }

void ProfileSection_email::step() {
  if (!ProfileSection_pressedAtHome(*this)) return;
  click();
  auto popup = game().create<Popup_ok>(0, 0);
  popup->H = kPopupHeight;
  popup->title = Trans("Email Contact");
  popup->text = game().setting("contact_address");
}

void ProfileSection_statistics::create() { xscale = yscale = kButtonScale; }

void ProfileSection_statistics::step() {
  if (!ProfileSection_pressed(*this)) return;
  click();
  // An empty std::function tests false; calling it would throw.
  if (const LeaderboardOpener& open = game().service<LeaderboardHook>().open) open(game());
}

void ProfileSection_setLeaderboardOpener(Game& game, LeaderboardOpener opener) {
  game.service<LeaderboardHook>().open = std::move(opener);
}

}  // namespace qv::game
