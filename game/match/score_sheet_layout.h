#pragma once
// Where the parts of a score sheet row go: the badge on the left, the nickname beside it, the
// tiles left face up under the nickname, the score and the round's gain in a column on the right.
// Rows never overlap one another and every part stays inside the panel.

#include "engine/gfx/canvas.h"

namespace qv::game {

struct ScoreSheetRow {
  qv::Rect band;  // the row's background, lit for the winner
  double badgeX = 0, badgeY = 0, badgeSide = 0;
  double nameX = 0, nameY = 0;
  // The tiles stand upright from tilesX (the first tile's centre), tileStep apart, at tileScale of
  // their picture.
  double tilesX = 0, tilesY = 0, tileScale = 0, tileStep = 0;
  double scoreX = 0, scoreY = 0;
  double gainX = 0, gainY = 0;

  qv::Rect badgeBox() const { return {badgeX - badgeSide / 2, badgeY - badgeSide / 2, badgeSide, badgeSide}; }
  // The tiles' extent for `count` tiles whose picture is `along` long and `across` wide.
  qv::Rect tilesBox(int count, double along, double across) const;
};

struct ScoreSheetLayout {
  static constexpr double kRowStep = 150;
  static constexpr double kRowGap = 10;
  static constexpr double kSideMargin = 36;
  // The panel picture's rim lies this far inside its edge; the row bands keep within it.
  static constexpr double kRimInset = 28;
  static constexpr double kTitleBand = 130;
  static constexpr double kBottomMargin = 40;
  static constexpr double kBadgeSide = 110;
  static constexpr double kTextGap = 15;
  static constexpr double kScoreColumn = 120;
  static constexpr double kNameAbove = 38;
  static constexpr double kTilesBelow = 30;
  static constexpr double kTilesHeight = 66;
  static constexpr double kTileGap = 6;
  static constexpr double kGainBelow = 36;
  // Below this a tile's pips run together; a longer hand closes up instead.
  static constexpr double kMinTileScale = 0.16;

  // The panel's height for this many rows.
  static double height(int rows) { return kRowStep * rows + kTitleBand + kBottomMargin; }

  // A panel `width` wide centred on (cx, cy) with `rows` rows; tile pictures are `along` x `across`.
  ScoreSheetLayout(double cx, double cy, double width, int rows, double along, double across);

  double titleY = 0;
  qv::Rect panel;
  // The room the tiles of one row may take, left to right.
  double tilesLeft = 0, tilesRight = 0;
  double tileAlong = 200, tileAcross = 100;

  ScoreSheetRow row(int index, int tiles) const;
};

}  // namespace qv::game
