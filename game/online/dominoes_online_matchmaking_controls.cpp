/*
 * Gives the lobby's buttons their look and hooks their presses onto the shared room controls. Each
 * of the three picture buttons holds a Lobby_buttonLook: create takes the picture and box from it,
 * step asks it for this frame's scale, and draw paints with the scale that step left on the
 * entity. The step and press handlers hand on to the base class, which owns the request. The exit
 * arrow has no such look and only adds the leave call before the base goes back.
 */
#include "game/online/dominoes_online_matchmaking_controls.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/dominoes_online_matchmaking_viewer.h"
#include "game/online/room_requests.h"
#include "game/services/sound_adapter.h"
#include "game/ui/popup.h"
#include "game/ui/screen_names.h"

namespace qv::game {

namespace {

Dominoes_Online_Matchmaking_controller* lobby(Game& game) {
  return game.world().find<Dominoes_Online_Matchmaking_controller>().get();
}

}  // namespace

// The box is measured from the sprite's origin in unscaled pixels: a 200 by 80 picture with its
// origin at 100, 40 gets a box from -100, -40 to 100, 40. When there is no sprite info the box
// stays as it was, but the scale is still set.
void Lobby_buttonLook::use(Entity& button, const char* pictureName) {
  picture = button.game().canvas().findSprite(pictureName);
  if (const SpriteInfo* info = button.game().canvas().spriteInfo(picture)) {
    button.setBox(-info->originX, -info->originY, info->width - info->originX, info->height - info->originY);
  }
  button.xscale = button.yscale = kScale;
}

// At rest it returns before touching the tween clocks, so only a pulsing button uses them.
double Lobby_buttonLook::scale(bool pulsing) {
  if (!pulsing) return kScale;
  return Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", kScale, kPulseTop);
}

void Lobby_buttonLook::draw(Canvas& canvas, const Entity& button) const {
  canvas.drawSprite(picture, 0, button.x, button.y, button.xscale, button.yscale, 0, colours::white,
                    button.alpha);
}

void Dominoes_Online_Matchmaking_StartResquest::create() {
  OnlineRooms_startRequest::create();
  look_.use(*this, "Spr_button_startRequest");
  lettering_ = game().canvas().findSprite("Spr_lettering_startRequest");
  const Dominoes_Online_Matchmaking_controller* room = lobby(game());
  // Counts the viewers present at creation, whether listed or not. In this class the value only
  // decides whether step makes the button pulse; it does not block a press.
  canRequest = room && room->viewers.size() > 1 ? 1 : 0;
}

void Dominoes_Online_Matchmaking_StartResquest::step() {
  xscale = yscale = look_.scale(canRequest == 1);
  OnlineRooms_startRequest::step();
}

void Dominoes_Online_Matchmaking_StartResquest::press() {
  // While a request is still out, a second press made this way is dropped. onPress has its own
  // pop-up check, so an open pop-up also stops it.
  if (request == kNoRequest) onPress();
}

void Dominoes_Online_Matchmaking_StartResquest::onPress() {
  if (Popup_isOn()) return;
  // The base handles the press first; the count below only decides whether the message appears.
  OnlineRooms_startRequest::onPress();
  playClickSound();
  Dominoes_Online_Matchmaking_controller* room = lobby(game());
  if (!room) return;
  const auto portraits = room->lobbyPortraits();
  // Only listed portraits count here: with three portraits of which one is listed, the result is 1
  // and the message opens.
  const auto listed = std::count_if(portraits.begin(), portraits.end(), [](const auto* p) { return p->listed; });
  if (listed < 2) Dominoes_Online_Matchmaking_popup(game(), "Waiting Players", "Minimal players to start is 2");
}

void Dominoes_Online_Matchmaking_StartResquest::draw(Canvas& canvas) {
  look_.draw(canvas, *this);
  // The lettering's frame follows the current language. It grows and shrinks with the button, but
  // its offset of 10 is not scaled, so it keeps its distance while the button pulses.
  canvas.drawSprite(lettering_, Translator_index(), x, y - kLetteringAbove, xscale, yscale, 0, colours::white, alpha);
}

void Dominoes_Online_Matchmaking_Accept::create() {
  OnlineRooms_confirmation_accept::create();
  look_.use(*this, "Spr_button_ok");
}

void Dominoes_Online_Matchmaking_Accept::step() {
  // Accept pulses all the time, while refuse stays at rest size, which draws the eye to accepting.
  xscale = yscale = look_.scale(true);
  OnlineRooms_confirmation_accept::step();
}

void Dominoes_Online_Matchmaking_Accept::onPress() {
  OnlineRooms_confirmation_accept::onPress();
  playClickSound();
}

void Dominoes_Online_Matchmaking_Accept::draw(Canvas& canvas) { look_.draw(canvas, *this); }

void Dominoes_Online_Matchmaking_Refuse::create() {
  OnlineRooms_confirmation_refuse::create();
  look_.use(*this, "Spr_button_no");
}

void Dominoes_Online_Matchmaking_Refuse::step() {
  xscale = yscale = look_.scale(false);
  OnlineRooms_confirmation_refuse::step();
}

void Dominoes_Online_Matchmaking_Refuse::onPress() {
  OnlineRooms_confirmation_refuse::onPress();
  playClickSound();
}

void Dominoes_Online_Matchmaking_Refuse::draw(Canvas& canvas) { look_.draw(canvas, *this); }

void Dominoes_Online_Matchmaking_Exit::create() {
  RoomBack::create();
  room_ = screens::kOnline;
}

void Dominoes_Online_Matchmaking_Exit::step() {
  // The arrow's own press goes back in RoomBack::step, in this same frame.
  if (!Popup_holdsBackArrow() && pressedNow()) onlineRoom_exit();
  RoomBack::step();
}

void Dominoes_Online_Matchmaking_Exit::backByKey() {
  // The key path bypasses the press test in step, so it has to announce the leaving itself, again
  // before the base goes back.
  onlineRoom_exit();
  RoomBack::backByKey();
}

}  // namespace qv::game
