/*
 * Runs the button that creates an online room, from the press to entering the room. A press opens
 * the choices pop-up, which gets a reference back to this object; sendCreate() then stores the
 * choices, shows the wait pop-up and sends the request. async() either schedules another send,
 * when no answer came, or ends the attempt with a room or an error. The request id ties replies to
 * the current attempt, and finish() clears it along with the timers and the wait pop-up.
 */
#include "game/online/dominoes_online_create.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "game/i18n/translator.h"
#include "game/online/dominoes_online_create_popup_players.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/room_replies.h"
#include "game/online/room_requests.h"
#include "game/services/sound_adapter.h"
#include "game/ui/popup.h"
#include "game/ui/popup_ok.h"
#include "game/ui/popup_wait.h"
#include "game/ui/screen_names.h"
#include "game/profile/profile_files.h"

namespace qv::game {
namespace {

constexpr const char* kLog = "rooms";
constexpr double kLetteringAbove = 8;
// The longest lettering (Russian) keeps clear of the button's rounded ends.
constexpr double kLetteringScale = 0.92;

}  // namespace

std::string Dominoes_Online_profileNickname(Game& game) {
  return Profile_nickname(game);
}

void Dominoes_Online_create::create() {
  const Canvas& canvas = game().canvas();
  sprite = canvas.findSprite("Spr_button_createRoom");
  lettering_ = canvas.findSprite("Spr_lettering_createRoom");
  nickname = Dominoes_Online_profileNickname(game());
}

void Dominoes_Online_create::step() {
  xscale = yscale = Tweetline_nullnulljumpjump(tween_, kPulseSpeed, "", 1, 1.1);
  // Set before the early return, so locked follows the state of the request every frame, and the
  // pulse above keeps running meanwhile.
  locked = creating();
  if (locked || Popup_isOn() || !pressedOn()) return;
  playClickSound();
  openChoices();
}

void Dominoes_Online_create::openChoices() {
  // Read again on each opening, so a nickname changed since create() is the one sent.
  nickname = Dominoes_Online_profileNickname(game());
  auto choices = game().create<Dominoes_Online_create_popup_players>(0, 0);
  choices->creator = refAs<Dominoes_Online_create>();
}

// Does nothing while a creation is under way. An empty nickname shows an error and leaves no
// request, timer or wait pop-up behind.
void Dominoes_Online_create::sendCreate(int isPrivate, int rules, int maxPlayers) {
  if (creating()) return;
  if (nickname.empty()) {
    showError("Not Ready, Wait a moment");
    return;
  }
  private_ = isPrivate != 0;
  // Kept in members because the retry timer calls send() again without arguments.
  matchInitData_ = {{"rules", rules}, {"maxPlayers", maxPlayers}};
  retry_.reset();
  clock_wait = game().create<Popup_wait>(0, 0);
  // Started here and not in send(), so all retries of one attempt share a single time limit.
  setTimer(kGiveUpTimer, kGiveUpFrames);
  send();
}

void Dominoes_Online_create::send() { request = onlineRoom_create(nickname, private_, matchInitData_); }

void Dominoes_Online_create::finish() {
  // With the id cleared, async() ignores a reply that arrives after giving up.
  request = kNoRequest;
  stopTimer(kRetryTimer);
  stopTimer(kGiveUpTimer);
  if (Popup_wait* wait = clock_wait.get()) wait->destroy();
  clock_wait = {};
}

void Dominoes_Online_create::showError(const char* text) const {
  auto popup = game().create<Popup_ok>(0, 0);
  popup->title = Trans("Error");
  popup->text = Trans(text);
  popup->H = kErrorHeight;
}

void Dominoes_Online_create::timer(int slot) {
  switch (slot) {
    case kRetryTimer:
      send();
      break;
    case kGiveUpTimer:
      logLine(kLog, "room create unanswered after 15 s; the player may try again");
      finish();
      showError("Try Create Match Again");
      break;
    default:
      break;
  }
}

void Dominoes_Online_create::async(const AsyncEvent& event) {
  // The kNoRequest test keeps an event from matching while nothing is awaited, as between a failed
  // send and its retry.
  if (event.kind != AsyncKind::Http || request == kNoRequest || event.id != request) return;
  request = kNoRequest;
  // Only a missing answer is retried, with the wait pop-up and the give-up timer still running; a
  // completed reply ends the attempt whatever its HTTP status.
  if (event.status != AsyncStatus::Completed) {
    const int frames = retry_.nextFrames();
    logLine(kLog, "room create got no answer, sent again in " + std::to_string(frames) + " frames");
    setTimer(kRetryTimer, frames);
    return;
  }
  finish();
  // The body is read only on kHttpOk; a bad status and a reply without a readable room id take the
  // same error path.
  const auto roomID = event.httpStatus == kHttpOk ? readCreatedRoomID(event.body) : std::nullopt;
  if (!roomID) {
    logLine(kLog, "room create refused (HTTP " + std::to_string(event.httpStatus) + ")");
    showError("Try Create Match Again");
    return;
  }
  OnlineRooms_goToRoom(game(), screens::kOnlineMatchmaking, *roomID);
}

void Dominoes_Online_create::draw(Canvas& canvas) {
  Entity::draw(canvas);
  // The language index picks the lettering's frame, and multiplying by xscale and yscale makes it
  // pulse with the button.
  canvas.drawSprite(lettering_, Translator_index(), x, y - kLetteringAbove, xscale * kLetteringScale, yscale * kLetteringScale, 0,
                    colours::white, alpha);
}

}  // namespace qv::game
