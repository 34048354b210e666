#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// The sound switch on the room layer: pressed within 50 px of it (the press taken on the GUI
// layer). Frame 1 shows sound on, 0 off. Presses wait while a pop-up is open.
class sound : public qv::Entity {
 public:
  static constexpr double kPressRadius = 50;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

 protected:
  virtual bool pressedNow() const;
  void toggle();
};

// The same switch on the GUI layer (drawn at 0.3 scale), pressed inside its box.
class sound_gui : public sound {
 public:
  void create() override;
  void draw(qv::Canvas& canvas) override;
  void drawGui(qv::Canvas& canvas) override;

 protected:
  bool pressedNow() const override;
};

}  // namespace qv::game
