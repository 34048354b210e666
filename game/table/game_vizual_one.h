#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

// A sign that stands by a seat keeps to the seat's edge of the GUI layer.
class Seat_sign_follower : public ViewScaler_follower {
 public:
  void guiResized(const GuiResize& resize) override;

 protected:
  // The sign itself, whose position follows.
  virtual qv::Entity& signEntity() = 0;
};

// Drop sign: hidden while its timer 0 runs (the creator sets it), then it drifts down and fades
// out in 20 frames, drawn after everything else on the GUI layer.
class Game_vizual_one : public qv::Entity, public Seat_sign_follower {
 public:
  static constexpr int kShow = 0;
  static constexpr int kDepth = -100;

  qv::Ref<qv::Entity> owner;
  double step_alpha = 0.05;
  double step_y = 3;
  bool shown = false;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void draw(qv::Canvas&) override {}
  void drawGui(qv::Canvas& canvas) override;

 protected:
  qv::Entity& signEntity() override { return *this; }
  // The sound of its appearance.
  virtual int appearSound() const = 0;
};

// A tile drawn from the boneyard: "+1".
class Game_onePlus : public Game_vizual_one {
 public:
  void create() override;

 protected:
  int appearSound() const override;
};

// A tile played: "-1".
class Game_oneMinus : public Game_vizual_one {
 public:
  void create() override;

 protected:
  int appearSound() const override;
};

// Points scored under All Fives, at the scoring seat: the creator sets `frame` = points / 5 - 1.
// It drifts up and fades like the drop signs, a little slower.
class Game_addFives : public qv::Entity, public Seat_sign_follower {
 public:
  static constexpr int kDepth = -100;
  static constexpr int kHoldFrames = 20;

  qv::Ref<qv::Entity> owner;
  double step_alpha = 0.04;
  double step_y = -1.5;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void draw(qv::Canvas&) override {}
  void drawGui(qv::Canvas& canvas) override;

 protected:
  qv::Entity& signEntity() override { return *this; }

 private:
  static constexpr int kFadeTimer = 0;
  bool fading = false;
};

}  // namespace qv::game
