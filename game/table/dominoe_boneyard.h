#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/rules/tile.h"
#include "game/ui/popup_system.h"

namespace qv::game {

class Dominoe_Boneyard_bone;

// The boneyard panel of the local turn: a system pop-up with the face-down tiles that can be drawn.
// It waits off-screen for 2 seconds, then slides in; with an empty boneyard the player passes
// instead. Setting `exit_` sends it away; its remaining bones go with it.
class Dominoe_Boneyard : public Popup_system {
 public:
  static constexpr int kWaitFrames = 60;
  static constexpr int kColumns = 7;
  static constexpr int kRows = 2;
  static constexpr double kColumnStep = 93;
  static constexpr double kRowStep = 180;
  static constexpr double kLeft = -280;
  static constexpr double kTop = -80;
  // Room left around the bones inside the panel's frame: clear of its stitched line.
  static constexpr double kFrameMargin = 36;
  // The panel sits this far above the bottom of the GUI layer, over the hand strip, so the chain
  // and its open ends stay in view above it while the player draws.
  static constexpr double kAboveBottom = 12;

  std::vector<qv::Ref<Dominoe_Boneyard_bone>> bones;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void drawGui(qv::Canvas& canvas) override;
  void destroyed() override;
  // The panel keeps to the bottom of the new layer, its bones with it.
  void guiResized(const GuiResize& resize) override;
  // The panel is part of the turn, not a question: back and the back arrow leave the table past it.
  bool takeBack() override { return false; }
  bool holdsBackArrow() const override { return false; }

  // Every bone stops answering taps (the drawing is over) and the panel leaves.
  void closeDrawing();
  // The panel as drawn around its bones, GUI coordinates.
  qv::Rect shownRect() const;

 private:
  static constexpr int kWaitTimer = kFirstFreeTimer;
  void placeBones();
  // The panel is drawn around the bones' block: at least its picture's size, centred on the block.
  void fitPanelToBones();
  double panelOffsetX_ = 0;
  double panelOffsetY_ = 0;
  // How far below the pop-up's own (middle) line the panel and its bones are shown.
  double lowered_ = 0;
};

// One face-down tile of the boneyard panel; a tap draws it into the hand.
class Dominoe_Boneyard_bone : public qv::Entity {
 public:
  static constexpr double kStartScale = 0.4;
  static constexpr double kGoneBelow = 0.1;

  rules::Tile dominoe;  // never shown
  bool going_out = false;
  bool canSelect = true;
  qv::Ref<Dominoe_Boneyard> panel;

  void create() override;
  void step() override;
  void draw(qv::Canvas&) override {}
  void drawGui(qv::Canvas& canvas) override;

 private:
  void drawIntoHand();
};

}  // namespace qv::game
