/*
 * Runs the button that ends the first run. A press opens the wait pop-up and calls ask(), whose
 * reply either leads to the main menu or sets a timer that publishes the nickname and asks again.
 * The loop goes on until the record is found, and misses_ lengthens the pauses along the way.
 */
#include "game/profile/init_ok.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "game/profile/profile_files.h"
#include "game/services/sound_adapter.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/picture_names.h"
#include "game/ui/popup_ok.h"
#include "game/ui/popup_wait.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr int kFirstPauseFrames = Game::kFramesPerSecond / 2;
constexpr int kLongestPauseFrames = 5 * Game::kFramesPerSecond;

}  // namespace

int init_OK_pauseFrames(int misses) {
  int pause = kFirstPauseFrames;
  // At 30 frames per second, misses 1 to 4 give 15, 30, 60 and 120 frames; the fifth doubles to
  // 240 and is cut to 150. Stopping at the limit also keeps large counts from overflowing.
  for (int i = 1; i < misses && pause < kLongestPauseFrames; ++i) pause *= 2;
  return std::min(pause, kLongestPauseFrames);
}

void init_OK::create() { sprite = game().canvas().findSprite(pictures::kButtonOk); }

void init_OK::step() {
  xscale = yscale = Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", 0.5, 0.6);
  alpha = Popup_isOn() ? 0 : 1;
  // waiting() covers both a request under way and a pause before the next, so a second press
  // cannot start a parallel loop.
  if (Popup_isOn() || waiting() || !isPressedNear_room(x, y, kPressRadius)) return;
  playClickSound();
  wait_ = game().create<Popup_wait>(0, 0);
  ask();
}

void init_OK::ask() {
  const std::string record = Profile_recordPath(game());
  if (record.empty()) {
    // The loading screen let the player in once signed in, so this is a lost session: wait.
    setTimer(kAskAgainTimer, init_OK_pauseFrames(++misses_));
    return;
  }
  DatabaseClient& db = game().service<DatabaseClient>();
  request_ = db.exists(db.mainInstance(), record);
}

void init_OK::timer(int slot) {
  if (slot != kAskAgainTimer) return;
  // Published before asking, so a nickname that was lost earlier gets another chance to create the
  // record.
  Profile_publishNickname(game());
  ask();
}

void init_OK::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Database || request_ == kNoRequest || event.id != request_) return;
  // Cleared on any matching reply; otherwise waiting() would stay true after the answer.
  request_ = kNoRequest;
  if (event.status == AsyncStatus::Completed && event.value == true) {
    if (Popup_wait* wait = wait_.get()) wait->destroy();
    game().gotoScreen(screens::kMainMenu);
    destroy();
    return;
  }
  if (event.status != AsyncStatus::Completed) logLine("profile", "the first run could not learn whether the player's record exists; asking again");
  // A completed reply without the record and a failed one both count as a miss.
  setTimer(kAskAgainTimer, init_OK_pauseFrames(++misses_));
}

void init_OK::draw(Canvas& canvas) { drawButton(canvas, sprite, x, y, xscale, alpha, "OK"); }

}  // namespace qv::game
