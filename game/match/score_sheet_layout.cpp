/*
 * Turns a panel's centre, width and row count into the positions of the parts of a score sheet.
 * The constructor fixes the panel and the horizontal room for tiles, and row() places one row
 * within them. tilesBox() must get the same tile picture size as the constructor, or its box won't
 * match the row's scale.
 */
#include "game/match/score_sheet_layout.h"

#include <algorithm>

namespace qv::game {

Rect ScoreSheetRow::tilesBox(int count, double along, double across) const {
  if (count <= 0) return {tilesX, tilesY, 0, 0};
  const double w = across * tileScale;
  const double h = along * tileScale;
  return {tilesX - w / 2, tilesY - h / 2, tileStep * (count - 1) + w, h};
}

ScoreSheetLayout::ScoreSheetLayout(double cx, double cy, double width, int rows, double along, double across)
    : tileAlong(along), tileAcross(across) {
  const double h = height(rows);
  panel = {cx - width / 2, cy - h / 2, width, h};
  titleY = panel.y + kTitleBand / 2 + kRowGap;
  tilesLeft = panel.x + kSideMargin + kBadgeSide + kTextGap;
  tilesRight = panel.x + panel.w - kSideMargin - kScoreColumn - kTextGap;
}

ScoreSheetRow ScoreSheetLayout::row(int index, int tiles) const {
  ScoreSheetRow r;
  const double top = panel.y + kTitleBand + kRowStep * index;
  const double mid = top + kRowStep / 2;
  r.band = {panel.x + kRimInset, top + kRowGap / 2, panel.w - 2 * kRimInset, kRowStep - kRowGap};
  r.badgeSide = kBadgeSide;
  r.badgeX = panel.x + kSideMargin + kBadgeSide / 2;
  r.badgeY = mid;
  r.nameX = tilesLeft;
  r.nameY = mid - kNameAbove;
  // As large as the row's height allows; a long hand shrinks to the room, then closes up.
  const double room = tilesRight - tilesLeft;
  // An empty hand is laid out as one tile, which avoids dividing by zero.
  const int n = std::max(tiles, 1);
  const double fitted = (room / n - kTileGap) / tileAcross;
  // std::clamp needs its lower bound no greater than its upper, so tileAlong may be at most 412.5
  // (66 / 0.16).
  r.tileScale = std::clamp(fitted, kMinTileScale, kTilesHeight / tileAlong);
  const double across = tileAcross * r.tileScale;
  // With 303 of room and tiles 100 across, 7 tiles get scale 0.33 and step 39; 21 tiles stop at
  // scale 0.16, 16 wide, and overlap at step 14.35, filling the room exactly.
  r.tileStep = n > 1 ? std::min(across + kTileGap, (room - across) / (n - 1)) : across + kTileGap;
  r.tilesX = tilesLeft + across / 2;
  r.tilesY = mid + kTilesBelow;
  r.scoreX = panel.x + panel.w - kSideMargin - kScoreColumn / 2;
  r.scoreY = mid - kNameAbove / 2;
  r.gainX = r.scoreX;
  r.gainY = r.scoreY + kGainBelow;
  return r;
}

}  // namespace qv::game
