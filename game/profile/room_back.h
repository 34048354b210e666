#pragma once
// Back buttons: a press goes to the screen `room_` names; so does a back key (see Back_key).

#include <string>

#include "game/ui/back_key.h"

namespace qv::game {

// On the room layer: it slides to the left edge of the visible area. Both are drawn at half size.
class RoomBack : public Back_action {
 public:
  static constexpr double kSlide = 10;
  static constexpr double kScale = 0.5;

  std::string room_;
  // A back key asks first (a running match); a press on the arrow itself goes at once.
  bool askBeforeLeaving = false;

  void create() override;
  void step() override;
  void backByKey() override;

 protected:
  virtual bool pressedNow() const;
  // Goes to `room_` with the click sound; kinds that must tell someone they leave add to it.
  virtual void goBack();
};

// On the GUI layer, at half size: it slides in from x = -100 to x = 0.
class RoomBack_gui : public RoomBack {
 public:
  static constexpr double kStartX = -100;

  void create() override;
  void step() override;
  void draw(qv::Canvas&) override {}
  void drawGui(qv::Canvas& canvas) override;

 protected:
  bool pressedNow() const override;
};

}  // namespace qv::game
