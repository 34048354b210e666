#include "game/match/dominoes_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/ui/number_style.h"

namespace qv::game {

void Dominoes_player::create() {
  PlayerProfile_gui::create();
  draw_dir = kRight;
  xscale = yscale = scale;
  const Canvas& canvas = game().canvas();
  tileBody = canvas.findSprite("Spr_tile_body");
  if (const SpriteInfo* body = canvas.spriteInfo(tileBody)) {
    rowTileAcross = body->height * kRowTileScale;
    rowTileAlong = body->width * kRowTileScale;
  }
  pointsFont = canvas.findFont("Font_Spr_number_game");
  setTimer(kProfileTimer, 1);
}

Dominoes_controller* Dominoes_player::controller() const { return Dominoes_controller_get().get(); }

void Dominoes_player::step() {
  const double shown = itsMyTurn ? Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", scale, scale + kPulse) : scale;
  xscale = yscale = shown;
}

void Dominoes_player::signal(int number) {
  if (number == kYourTurn && turnFrames() > 0) setTimer(kTurnTimer, turnFrames());
}

void Dominoes_player::timer(int slot) {
  switch (slot) {
    case kTurnTimer: {
      // A turn that moved on meanwhile (a restarted match) is not played.
      const Dominoes_controller* c = controller();
      if (c && c->playerTurn() == uid) playTurn();
      break;
    }
    case kProfileTimer: loadProfile(); break;
    default: break;
  }
}

void Dominoes_player::delayFirstTurn() {
  if (turnPending()) setTimer(kTurnTimer, kFirstTurnFrames);
}

double Dominoes_player::pictureEdgeOnRowSide() const {
  const Rect box = boundingBox();
  return draw_dir == kLeft ? box.x : box.x + box.w;
}

void Dominoes_player::drawGui(Canvas& canvas) {
  PlayerProfile_gui::drawGui(canvas);
  drawHandRow(canvas);
  if (rules == rules::Rules::AllFives) drawPoints(canvas);
}

double Dominoes_player::rowFirstX() const { return pictureEdgeOnRowSide() + rowOutward() * kRowGap; }

double Dominoes_player::rowStep() const {
  const int gaps = hand_list.size() - 1;
  if (gaps < 1) return kRowStep;
  const double lastEdge = game().canvas().guiWidth() / 2 - rowOutward() * kRowsApart / 2;
  const double room = rowOutward() * (lastEdge - rowFirstX()) - rowTileAcross / 2;
  return std::clamp(room / gaps, 0.0, kRowStep);
}

Rect Dominoes_player::handRowBox() const {
  const double first = rowFirstX();
  const double last = first + rowOutward() * rowStep() * std::max(hand_list.size() - 1, 0);
  return {std::min(first, last) - rowTileAcross / 2, y - rowTileAlong / 2, std::abs(last - first) + rowTileAcross,
          rowTileAlong};
}

void Dominoes_player::drawHandRow(Canvas& canvas) const {
  const double first = rowFirstX();
  const double step = rowOutward() * rowStep();
  for (int i = 0; i < hand_list.size(); ++i) {
    canvas.drawSprite(tileBody, 0, first + step * i, y, kRowTileScale, kRowTileScale, 90, colours::white, alpha);
  }
}

double Dominoes_player::pointsEdgeX() const { return rowFirstX() - rowOutward() * rowTileAcross / 2; }

TextStyle Dominoes_player::pointsStyle() const {
  TextStyle style = Number_style(pointsFont, kPointsScale, alpha);
  style.halign = draw_dir == kLeft ? HAlign::Right : HAlign::Left;
  return style;
}

Rect Dominoes_player::pointsBox() const {
  const Canvas& canvas = game().canvas();
  const std::string text = std::to_string(points);
  const TextStyle style = pointsStyle();
  const double w = canvas.textWidth(text, style);
  const double h = canvas.textHeight(text, style);
  const double edge = pointsEdgeX();
  return {draw_dir == kLeft ? edge - w : edge, y + kPointsBelowRow - h / 2, w, h};
}

void Dominoes_player::drawPoints(Canvas& canvas) const {
  canvas.drawText(pointsEdgeX(), y + kPointsBelowRow, std::to_string(points), pointsStyle());
}

SeatKind Dominoes_seatKind(std::string_view uid, std::string_view myUid, bool online) {
  if (uid.find("CPU_") != std::string_view::npos) return SeatKind::Cpu;
  if (uid == myUid) return online ? SeatKind::OnlineYou : SeatKind::You;
  return SeatKind::OnlineOther;
}

}  // namespace qv::game
