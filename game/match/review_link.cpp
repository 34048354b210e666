/*
 * Builds a review of the match's hands from the controller's records and freezes the pop-up that
 * opened it. A press accepted by opens() fills review_ and sets both held_ and the owner's paused
 * flag; holding(), called every frame, then keeps the pause and the timers in place. Once review_
 * reads empty, the next holding() call lifts the pause.
 */
#include "game/match/review_link.h"

#include "engine/core/game.h"
#include "game/art/palette.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/review/hand_review.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/popup_system.h"

namespace qv::game {

Ref<Hand_review> Hand_review_openMatchSoFar(const Dominoes_controller& controller) {
  std::vector<std::string> names;
  for (const std::string& uid : controller.list_order) {
    auto seat = controller.seatOf(uid);
    names.push_back(seat ? seat->shownName() : uid);
  }
  // Index of the newest hand: three documents give 2, and an empty list gives -1, which is passed
  // on as it is.
  const int last = static_cast<int>(controller.handDocuments.size()) - 1;
  return Hand_review::open(controller.game(), controller.handDocuments, std::move(names), last);
}

bool ReviewLink::holding(Popup_system& owner) {
  if (review_) {
    // One more frame on every running timer: the tick of this frame takes it back.
    for (int slot = 0; slot < Entity::kTimerCount; ++slot)
      if (owner.timerActive(slot)) owner.setTimer(slot, owner.timerLeft(slot) + 1);
    owner.paused = true;
    return true;
  }
  // held_ marks a pause set by this link, so it is lifted once and a pause from elsewhere is left
  // alone.
  if (held_) {
    held_ = false;
    owner.paused = false;
  }
  return false;
}

void ReviewLink::draw(Canvas& canvas, double x, double y, double alpha) const {
  canvas.fillRect(x - kWidth / 2, y - kHeight / 2, x + kWidth / 2, y + kHeight / 2, art::palette::brassDark, alpha);
  canvas.outlineRect(x - kWidth / 2, y - kHeight / 2, x + kWidth / 2, y + kHeight / 2, 3, art::palette::brass, alpha);
  TextStyle label = normalText(canvas);
  label.alpha = alpha;
  canvas.drawText(x, y, Trans("review_button"), label);
}

bool ReviewLink::opens(Popup_system& owner, double x, double y) {
  const Input::Pointer& p = owner.game().input().pointer();
  if (review_ || owner.paused || owner.exit_ || !p.pressed) return false;
  if (p.guiX < x - kWidth / 2 || p.guiX > x + kWidth / 2 || p.guiY < y - kHeight / 2 || p.guiY > y + kHeight / 2)
    return false;
  auto controller = Dominoes_controller_get();
  if (!controller) return false;
  review_ = Hand_review_openMatchSoFar(*controller);
  // The pause comes only after a review has opened; a failed opening leaves the pop-up running.
  if (!review_) return false;
  playClickSound();
  held_ = true;
  owner.paused = true;
  return true;
}

}  // namespace qv::game
