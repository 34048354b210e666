#pragma once

#include <string>

#include "engine/gfx/canvas.h"
#include "game/ui/popup.h"
#include "game/ui/tween.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

// A panel that slides in from the left, shows a title and a text, and slides out to the right
// once `exit_` is set; then it runs its answer signal (kConfirmed or kDeclined by
// `exit_option`; none when kDismissed) and goes. Only one shows at a time: a pop-up made while another exists waits,
// polling every 10 frames. Creators set title, text and H right after creating it; the lines
// are worked out one frame later.
class Popup_system : public Popup, public ViewScaler_follower {
 public:
  static constexpr int kConfirmed = 0;
  static constexpr int kDeclined = 1;
  // An `exit_option` that closes the pop-up without an answer.
  static constexpr int kDismissed = 2;

  double W = 635;
  double H = 908;
  std::string title;
  std::string text;
  bool title_draw = true;
  bool text_draw = true;
  double goX = 0;
  double goY = 0;
  double K = 5;
  bool exit_ = false;
  int exit_option = 0;
  double title_y = 0;
  double button_y = 0;
  double text_y = 0;
  qv::SpriteId panel_spr = qv::kNoSprite;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void endStep() override;
  void drawGui(qv::Canvas& canvas) override;
  // It stays centred on the layer, wherever it is on its way in or out.
  void guiResized(const GuiResize& resize) override;

 protected:
  static constexpr int kLinesTimer = 0;
  static constexpr int kQueueTimer = 1;
  // Slots from here on are free for the kinds built on this one.
  static constexpr int kFirstFreeTimer = 2;
  static constexpr int kQueuePollFrames = 10;
  static constexpr double kExitMargin = 500;
  static constexpr double kArrivedWithin = 20;

  // Title, button and text lines from the position and H.
  virtual void computeLines();
  // Runs just before the pop-up goes, after its answer signal.
  virtual void onGoing() {}
  // Panel, then title and text as their switches say.
  void drawPanel(qv::Canvas& canvas) const;
  void drawTitle(qv::Canvas& canvas) const;
  void drawBodyText(qv::Canvas& canvas) const;
  // Whether a press this frame may answer the pop-up.
  bool acceptsPress() const { return !paused && !exit_ && alive(); }
  double panelNaturalWidth() const;

  TweenClocks tween;
  // The OK button's pulse (0.5 to 0.6), advanced once a frame in step().
  double okButtonScale = 0.5;

 private:
  bool anotherShowing() const;
  void finishClosing();
};

}  // namespace qv::game
