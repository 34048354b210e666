/*
 * Takes a press on the online button to the online screen, with a wait for the sign-in when there
 * is no user id yet. step() counts the press, then either raises kGoOnline at once or puts up the
 * wait pop-up and starts the timer. timer() polls until the user id is there, closes the pop-up
 * and raises the same signal, so both paths meet in signal(), which changes the screen.
 */
#include "game/profile/menu_online.h"

#include "engine/cloud/auth_client.h"
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/profile/online_press_count.h"
#include "game/services/ads.h"
#include "game/services/sound_adapter.h"
#include "game/ui/popup.h"
#include "game/ui/popup_wait.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

bool signedIn(Game& game) { return !game.service<AuthClient>().userId().empty(); }

}  // namespace

void Menu_online::create() {
  const Canvas& canvas = game().canvas();
  sprite = canvas.findSprite("Spr_button_online");
  lettering_ = canvas.findSprite("Spr_lettering_online");
}

void Menu_online::step() {
  xscale = yscale = Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", 1, 1.1);
  const Input::Pointer& p = game().input().pointer();
  if (!p.pressed || Popup_isOn() || !containsPoint(p.roomX, p.roomY)) return;
  playClickSound();
  // Counted before the sign-in test, so a press that has to wait counts as well.
  if (OnlinePressCount_press(game())) Ads_adapter_interstitial_show();
  if (signedIn(game())) {
    raise(kGoOnline);
    return;
  }
  wait_ = game().create<Popup_wait>(0, 0);
  setTimer(kSignInTimer, kSignInPollFrames);
}

void Menu_online::timer(int slot) {
  if (slot != kSignInTimer) return;
  if (!signedIn(game())) {
    // Setting the timer again is what keeps the poll going.
    setTimer(kSignInTimer, kSignInPollFrames);
    return;
  }
  // The pop-up may already be gone, so the reference is tested before use.
  if (Popup_wait* wait = wait_.get()) wait->destroy();
  raise(kGoOnline);
}

void Menu_online::signal(int number) {
  if (number == kGoOnline) game().gotoScreen(screens::kOnline);
}

void Menu_online::draw(Canvas& canvas) {
  Entity::draw(canvas);
  // The language index picks the frame, and the button's own scale makes the lettering pulse with
  // it.
  canvas.drawSprite(lettering_, Translator_index(), x, y - kLetteringAbove, xscale, yscale, 0, colours::white, alpha);
}

}  // namespace qv::game
