#pragma once

#include "engine/core/entity.h"
#include "game/ui/view_sizing.h"

namespace qv::game {

// Keeps the whole chain in view and as large as it fits: on a fit it frames the board tiles with a
// margin inside the match's table area (the GUI band between the seats and the hand strip), never
// closer than a box of kSmallest room pixels, and glides the view a tenth of the way per frame (the
// first fit of a table is taken at once). It
// only asks the view scaler for a safe zone; the GUI layer keeps the size it was given for the
// window's proportions, so the target's proportions are the GUI layer's and the zone needs no
// widening. A window of other proportions makes the table open anew (reopen).
class Dominoes_camera : public qv::Entity {
 public:
  static constexpr int kFit = 0;
  static constexpr double kGlideDivisor = 10;
  static constexpr double kStopWithin = 3;
  // The smallest box framed: on a short chain a tile is about a quarter of the table area's width.
  static constexpr double kSmallest = 400;
  // Room around the tile centres: half a tile beyond the outermost ones, and a little air.
  static constexpr double kMargin = 160;

  double cam_x = 0;
  double cam_y = 0;
  double cam_w = 0;
  double cam_h = 0;
  bool moving = false;

  void create() override;
  void step() override;
  void signal(int number) override;
  void draw(qv::Canvas&) override {}

  // The window's proportions are no longer those the GUI layer was sized for.
  bool windowReshaped() const;
  // Shows the whole room and sizes the GUI layer to it, widened to the window, as when the table
  // opens; the next fit is taken at once. Returns how the GUI layer changed.
  GuiResize reopen();

 private:
  void fit();
  void glide();
  double windowProportion() const;

  bool framed_ = false;
  // The window's width / height the GUI layer was sized for.
  double sizedFor_ = 0;
};

// The view (centre and size, room pixels) that shows the room box `box` as large as it fits inside
// `area` of a GUI layer of `guiW` x `guiH`, centred in the area.
qv::Rect Dominoes_camera_frame(qv::Rect box, qv::Rect area, double guiW, double guiH);

// Asks the screen's camera, if any, to frame the board again.
void Dominoes_camera_fit();

}  // namespace qv::game
