/*
 * Computes the review screen's rectangles from the GUI size and seat count, converts between
 * slider positions and steps, and fits a step's board into its panel. The board panel is whatever
 * height the fixed bands leave, and its box is then the target that Review_board scales the chain
 * into. Everything is worked out from the arguments, with no state kept between calls.
 */
#include "game/review/review_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::review {

namespace {

// Board tiles are drawn at half their picture's size, as on the table.
constexpr double kTableTileScale = 0.5;

// At these angles a tile's long side runs vertically, so its half extents swap.
bool upright(int angle) { return angle == 90 || angle == 270; }

}  // namespace

// Title and seat rows stack down from the top; controls, slider and caption stack up from the
// bottom. At 720 x 1280 with four seats the board gets 438 to 974, with two seats 282 to 974.
ReviewLayout::ReviewLayout(double guiWidth, double guiHeight, int seats) {
  const double left = kMargin;
  const double right = guiWidth - kMargin;
  title = {left, kMargin, right, kMargin + kTitleBand};
  close = {right - kTitleBand, title.top, right, title.bottom};
  previousHand = {left, title.top, left + kTitleBand, title.bottom};
  nextHand = {close.left - kTitleBand, title.top, close.left, title.bottom};
  double y = title.bottom;
  for (int s = 0; s < seats; ++s) {
    seatRows.push_back({left, y, right, y + kSeatRow});
    y += kSeatRow;
  }
  const double controlsTop = guiHeight - kMargin - kControlsBand;
  // Inset by a button radius at both ends, so a knob at the first or last step stays clear of the
  // margin.
  slider = {left + kButtonRadius, controlsTop - kSliderBand, right - kButtonRadius, controlsTop};
  caption = {left, slider.top - kCaptionBand, right, slider.top};
  board = {left, y + kMargin / 2, right, caption.top - kMargin / 2};
  buttonsY = controlsTop + kControlsBand / 2;
  playX = guiWidth / 2;
  backX = playX - kButtonStep;
  forwardX = playX + kButtonStep;
  exportButton = {left, buttonsY - kButtonRadius, backX - kButtonRadius - kMargin, buttonsY + kButtonRadius};
}

int ReviewLayout::sliderStepAt(double x, int steps) const {
  // One step or none leaves no interval to divide by.
  if (steps <= 1 || slider.width() <= 0) return 0;
  const double at = std::clamp((x - slider.left) / slider.width(), 0.0, 1.0);
  // Rounds to the nearest step: halfway along a slider of 7 steps is 0.5 * 6 = step 3.
  return static_cast<int>(std::lround(at * (steps - 1)));
}

// The inverse of sliderStepAt; a step out of range lands on the nearer end.
double ReviewLayout::sliderX(int step, int steps) const {
  if (steps <= 1) return slider.left;
  return slider.left + slider.width() * std::clamp(step, 0, steps - 1) / (steps - 1);
}

ReviewBoard Review_board(const rules::MatchState& state, const Box& panel, double tileWidth, double tileHeight) {
  ReviewBoard out;
  table::LayoutArea area;
  area.tileWidth = tileWidth;
  // The table layout works around x = 0, so the panel's width is split evenly about it.
  area.bboxLeft = -panel.width() / 2;
  area.bboxRight = panel.width() / 2;
  const table::LaidOutBoard laid = table::Dominoes_toGame(state, area);
  out.startMarker = laid.startMarker;
  // The start marker is already copied, so an empty board still reports it.
  if (laid.count == 0) return out;
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  const double halfLong = tileWidth * kTableTileScale / 2;
  const double halfShort = tileHeight * kTableTileScale / 2;
  for (const table::BoardTile& t : laid) {
    const double hx = upright(t.angle) ? halfShort : halfLong;
    const double hy = upright(t.angle) ? halfLong : halfShort;
    minX = std::min(minX, t.x - hx);
    maxX = std::max(maxX, t.x + hx);
    minY = std::min(minY, t.y - hy);
    maxY = std::max(maxY, t.y + hy);
  }
  // The cap of 1.0 prevents enlarging, and the inner max avoids dividing by a tiny extent. A chain
  // 840 wide in a panel of 672 gets 0.8, so its tiles are drawn at 0.4.
  const double fit = std::min({1.0, panel.width() / std::max(1.0, maxX - minX), panel.height() / std::max(1.0, maxY - minY)});
  const double midX = (minX + maxX) / 2;
  const double midY = (minY + maxY) / 2;
  out.tiles.reserve(static_cast<std::size_t>(laid.count));
  // Offsets from the chain's middle shrink by the same factor as the tiles, which keeps neighbours
  // touching and centres the chain in the panel.
  for (const table::BoardTile& t : laid)
    out.tiles.push_back({t.dominoe, panel.centreX() + (t.x - midX) * fit, panel.centreY() + (t.y - midY) * fit, t.angle,
                         kTableTileScale * fit, t.endpoint});
  return out;
}

}  // namespace qv::review
