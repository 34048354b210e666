#pragma once
// The chat buttons: a press opens the chat panel unless one is open already. Online_Chat_button
// stands in the room; Online_Chat_button_gui on the GUI layer, 65 left of its right edge and 410
// above its bottom, where the online table keeps it. Both pulse between 0.35 and 0.4 and, like
// every button of a screen, ignore presses while a pop-up is open.

#include "engine/core/entity.h"
#include "game/ui/tween.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

class Online_Chat_button : public qv::Entity {
 public:
  static constexpr double kPulseStep = 0.3;
  static constexpr double kSmallScale = 0.35;
  static constexpr double kLargeScale = 0.4;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

 protected:
  virtual bool pressedNow() const;
  void drawButton(qv::Canvas& canvas) const;

 private:
  TweenClocks tween_;
};

class Online_Chat_button_gui : public Online_Chat_button, public ViewScaler_follower {
 public:
  static constexpr double kFromRight = 65;
  static constexpr double kFromBottom = 410;

  void create() override;
  void draw(qv::Canvas&) override {}
  void drawGui(qv::Canvas& canvas) override;
  void guiResized(const GuiResize& resize) override;

 protected:
  bool pressedNow() const override;

 private:
  void place();
};

}  // namespace qv::game
