/*
 * Compares this build's version with one kept in the database and, when the build is too old,
 * sends the player to the store. The check waits on a timer for the sign-in, sends one read and
 * keeps its request id; async() picks out the matching answer, shows the messages if needed and
 * ends the entity. The pop-up it creates opens the store page when its OK arrives as a signal.
 */
#include "game/profile/need_update.h"

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "engine/sys/dialogs.h"
#include "engine/sys/system.h"
#include "game/i18n/translator.h"

namespace qv::game {

void needUpdate::create() {
  persistent = true;
  visible = false;
  version = kVersion;
  setTimer(kAskTimer, 1);
}

void needUpdate::timer(int slot) {
  if (slot != kAskTimer) return;
  if (game().service<AuthClient>().userId().empty()) {
    setTimer(kAskTimer, kSignInPollFrames);
    return;
  }
  DatabaseClient& db = game().service<DatabaseClient>();
  request_ = db.read(db.mainInstance(), kVersionPath);
}

void needUpdate::async(const AsyncEvent& event) {
  // Database answers to other requests arrive here too. The kNoRequest test rejects them while no
  // read has been sent.
  if (event.kind != AsyncKind::Database || request_ == kNoRequest || event.id != request_) return;
  // The type is tested before get<double>(), which throws on text or null. With version 1, a
  // stored 1 or 2 asks for the update and a stored 0 does not.
  const bool depressed = event.status == AsyncStatus::Completed && event.value.is_number() &&
                         event.value.get<double>() >= version;
  if (event.status != AsyncStatus::Completed) logLine("profile", "the update check could not read the version");
  if (depressed) {
    game().dialogs().showMessage(Trans("need_update_async"));
    game().create<needUpdate_popup>(0, 0);
  }
  // A failed read ends the check as well; needUpdate_ensure() can then make a new one.
  destroy();
}

void needUpdate_popup::create() {
  Popup_ok::create();
  H = kHeight;
  title = Trans("need_update_title");
  text = Trans("need_update_text");
  picture_ = game().canvas().findSprite("Spr_update");
}

void needUpdate_popup::signal(int number) {
  if (number != kConfirmed) return;
  const std::string store = game().setting("store_url");
  if (store.empty() || !openAddress(store)) logLine("profile", "the store page could not be opened");
}

void needUpdate_popup::computeLines() {
  Popup_ok::computeLines();
  // Set after the base has laid out the lines, so that this position is the one that stays.
  text_y = y + kTextBelow;
}

void needUpdate_popup::drawGui(Canvas& canvas) {
  Popup_ok::drawGui(canvas);
  if (paused) return;
  canvas.drawSprite(picture_, 0, x, y - kPictureAbove, kPictureScale, kPictureScale, 0, colours::white, alpha);
}

void needUpdate_ensure(Game& game) {
  if (!game.world().exists<needUpdate>()) game.create<needUpdate>(0, 0);
}

}  // namespace qv::game
