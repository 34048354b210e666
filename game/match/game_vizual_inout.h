#pragma once

#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/match/sign_spot.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

class Game_block;

// In/out sign: slides in from the left like a system pop-up, stays 1 second in the middle of the
// table and slides out to the right. It rests at the height nearest the GUI centre where it covers
// no tile and no other sign. It is no pop-up, so the table's controls keep answering meanwhile.
class Game_vizual_inOut : public qv::Entity, public ViewScaler_follower {
 public:
  static constexpr int kDepth = -50;
  static constexpr double K = 5;
  static constexpr double kExitMargin = 500;
  static constexpr double kArrivedWithin = 20;
  static constexpr int kStayFrames = 30;

  bool paused = true;
  bool exit_ = false;
  double goX = 0;
  double goY = 0;
  // Set once its resting height is chosen, as it starts sliding in.
  bool placed = false;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void endStep() override;
  void draw(qv::Canvas&) override {}
  void drawGui(qv::Canvas& canvas) override;
  // A sign that has entered takes the free spot of the new table; one still waiting aims at the
  // new centre.
  void guiResized(const GuiResize& resize) override;

  // Its extent around the point it rests at.
  virtual SignExtent extent() const;
  qv::Rect restingBox() const { return Sign_box(goX, goY, extent()); }

 protected:
  // The picture it shows once it enters.
  virtual const char* pictureName() const = 0;
  // The leaving timer takes the lower slot: set while the entering one fires, it then starts counting
  // in the next frame like any other timer.
  static constexpr int kLeaveTimer = 0;
  static constexpr int kEnterTimer = 1;
  static constexpr int kFirstFreeTimer = 2;
  // The moment it starts sliding in.
  virtual void onEnter() {}
  // After it has slid out, just before it goes.
  virtual void onGone() {}
};

// The match begins: the rules picture of the controller's rule set with its name above it.
class Game_start : public Game_vizual_inOut {
 public:
  static constexpr double kLetteringAbove = 200;
  static constexpr double kLetteringScale = 0.6;

  void create() override;
  void drawGui(qv::Canvas& canvas) override;
  SignExtent extent() const override;

 protected:
  const char* pictureName() const override;
  void onEnter() override;

 private:
  int rules_ = 0;
  qv::SpriteId lettering_ = qv::kNoSprite;
};

// The local turn begins; it enters 1 second after it is made.
class Game_yourTurn : public Game_vizual_inOut {
 public:
  static constexpr int kFrontDepth = -16;
  static constexpr int kEnterAfter = 30;

  void create() override;
  void step() override;

  // The turn it announces is over: a sign that has not entered yet never does, a shown one
  // slides out at once.
  void leave();

 protected:
  const char* pictureName() const override;
  void onEnter() override;
};

// Every your-turn sign leaves: the local turn is over.
void Game_yourTurn_leaveAll();

// No one can play: a still pass sign at every seat, fading after 1 second; once this sign has slid
// out the blocked-game points pop-up opens.
class Game_blockedGame : public Game_vizual_inOut {
 public:
  static constexpr int kFadeMarksAfter = 30;

  std::vector<qv::Ref<Game_block>> marks;

  void create() override;
  void timer(int slot) override;
  void step() override;

 protected:
  const char* pictureName() const override;
  void onEnter() override;
  void onGone() override;

 private:
  static constexpr int kFadeTimer = kFirstFreeTimer;
};

}  // namespace qv::game
