#pragma once
// The "Review" button of the end-of-hand pop-ups. A press opens the review of the match's hands at
// the hand just ended; while the review is open the pop-up waits, hidden, its timers held, and it
// carries on as before once the review closes.

#include "engine/core/ref.h"
#include "engine/gfx/canvas.h"
#include "game/review/hand_review.h"

namespace qv::game {

class Dominoes_controller;
class Popup_system;

class ReviewLink {
 public:
  static constexpr double kWidth = 240;
  static constexpr double kHeight = 60;

  // Called first thing in the pop-up's frame (its beginStep): true while the review is open.
  bool holding(Popup_system& owner);
  // The button centred at (x, y).
  void draw(qv::Canvas& canvas, double x, double y, double alpha) const;
  // A press on the button centred at (x, y) this frame opens the review; true when it did.
  bool opens(Popup_system& owner, double x, double y);
  bool open() const { return static_cast<bool>(review_); }

 private:
  qv::Ref<Hand_review> review_;
  bool held_ = false;
};

// Opens the review of the controller's match at its latest hand, seats named as the table names them.
qv::Ref<Hand_review> Hand_review_openMatchSoFar(const Dominoes_controller& controller);

}  // namespace qv::game
