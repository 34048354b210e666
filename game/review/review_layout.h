#pragma once
// Where the review screen puts its parts on the GUI layer, and the board of a replay step laid out
// by the table's own layout and fitted into the review's board panel. Plain values.

#include <vector>

#include "game/history/hand_replay.h"
#include "game/table/board_layout.h"

namespace qv::review {

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  double centreX() const { return (left + right) / 2; }
  double centreY() const { return (top + bottom) / 2; }
  bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct ReviewLayout {
  static constexpr double kMargin = 24;
  static constexpr double kTitleBand = 90;
  static constexpr double kSeatRow = 78;
  static constexpr double kNameColumn = 150;
  static constexpr double kCaptionBand = 70;
  static constexpr double kSliderBand = 70;
  static constexpr double kControlsBand = 130;
  static constexpr double kButtonRadius = 44;
  static constexpr double kButtonStep = 150;

  ReviewLayout(double guiWidth, double guiHeight, int seats);

  Box title;
  Box close;  // the close button, in the title band's right corner
  Box previousHand, nextHand;
  std::vector<Box> seatRows;
  Box board;
  Box caption;
  Box slider;
  // Centres of the step back, play and step forward buttons, and of the export button.
  double buttonsY = 0;
  double backX = 0, playX = 0, forwardX = 0;
  Box exportButton;

  // The step the slider shows at GUI x, for a hand of `steps` steps.
  int sliderStepAt(double x, int steps) const;
  // The GUI x of the slider's knob at `step`.
  double sliderX(int step, int steps) const;
};

// One board tile as the review draws it: centre, angle and scale on the GUI layer.
struct ReviewTile {
  rules::Tile tile;
  double x = 0, y = 0;
  int angle = 0;
  double scale = 0;
  bool endpoint = false;
};

struct ReviewBoard {
  std::vector<ReviewTile> tiles;
  bool startMarker = false;
};

// The step's board laid out as the table lays it out (its table area as wide as the panel, the
// tiles at the table's size), then scaled down, never up, until the whole chain fits the panel.
// `tileWidth` is the width of the tile picture.
ReviewBoard Review_board(const rules::MatchState& state, const Box& panel, double tileWidth, double tileHeight);

}  // namespace qv::review
