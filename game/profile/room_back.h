#pragma once
// Back buttons: a press goes to the screen `room_` names.

#include <string>

#include "engine/core/entity.h"

namespace qv::game {

// On the room layer: it slides to the left edge of the visible area. Both are drawn at half size.
class RoomBack : public qv::Entity {
 public:
  static constexpr double kSlide = 10;
  static constexpr double kScale = 0.5;

  std::string room_;

  void create() override;
  void step() override;

 protected:
  virtual bool pressedNow() const;
  void goBack();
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
