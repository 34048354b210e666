/*
 * Draws a seat's hand count and score beside its picture and times its turn, which starts with a
 * signal and is played when a timer runs out. Everything beside the picture is measured from one
 * edge in one outward direction, so `draw_dir` alone mirrors the seat. Subclasses supply the
 * delay, the action and the profile through virtual methods.
 */
#include "game/match/dominoes_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/ui/fonts.h"
#include "game/ui/number_style.h"

namespace qv::game {

void Dominoes_player::create() {
  PlayerProfile_gui::create();
  draw_dir = kRight;
  xscale = yscale = scale;
  const Canvas& canvas = game().canvas();
  tileBody = canvas.findSprite("Spr_tile_body");
  if (const SpriteInfo* body = canvas.spriteInfo(tileBody)) {
    // The tile is drawn turned a quarter, so the picture's height becomes its width on screen.
    // Without the sprite the defaults stay.
    countTileAcross = body->height * kCountTileScale;
    countTileAlong = body->width * kCountTileScale;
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
  // A seat whose turnFrames() is 0 starts no timer here, so delayFirstTurn() leaves it alone.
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
  // Only a turn already waiting is delayed, so this has to be called after kYourTurn was
  // signalled.
  if (turnPending()) setTimer(kTurnTimer, kFirstTurnFrames);
}

double Dominoes_player::pictureEdgeOnRowSide() const {
  const Rect box = boundingBox();
  return draw_dir == kLeft ? box.x : box.x + box.w;
}

void Dominoes_player::drawGui(Canvas& canvas) {
  PlayerProfile_gui::drawGui(canvas);
  drawHandCount(canvas);
  if (rules == rules::Rules::AllFives) drawPoints(canvas);
}

double Dominoes_player::rowFirstX() const { return pictureEdgeOnRowSide() + rowOutward() * kRowGap; }

std::string Dominoes_player::handCountText() const { return "\u00d7" + std::to_string(hand_list.size()); }

TextStyle Dominoes_player::countStyle() const {
  TextStyle style = bigText(game().canvas(), draw_dir == kLeft ? HAlign::Right : HAlign::Left);
  style.alpha = alpha;
  return style;
}

TextStyle Dominoes_player::pointsStyle() const {
  TextStyle style = Number_style(pointsFont, kPointsScale, alpha);
  style.halign = draw_dir == kLeft ? HAlign::Right : HAlign::Left;
  return style;
}

// `fromX` is the edge nearest the picture: a text 30 wide from 200 covers 170 to 200 on a
// left-running seat, otherwise 200 to 230. The alignment in the two styles must agree with this.
Rect Dominoes_player::outwardTextBox(const std::string& text, const TextStyle& style, double fromX, double atY) const {
  const Canvas& canvas = game().canvas();
  const double w = canvas.textWidth(text, style);
  const double h = canvas.textHeight(text, style);
  return {draw_dir == kLeft ? fromX - w : fromX, atY - h / 2, w, h};
}

Rect Dominoes_player::handCountBox() const {
  const double first = rowFirstX();
  const double textFrom = first + rowOutward() * (countTileAcross + kCountTextGap);
  const Rect text = outwardTextBox(handCountText(), countStyle(), textFrom, y);
  const double outer = draw_dir == kLeft ? text.x : text.x + text.w;
  const double h = std::max(text.h, countTileAlong);
  // On a left-running seat `outer` is the smaller x, hence the min and abs. A tile 20 across and a
  // text 30 wide make a row 58 wide.
  return {std::min(first, outer), y - h / 2, std::abs(outer - first), h};
}

void Dominoes_player::drawHandCount(Canvas& canvas) const {
  const double tileX = rowFirstX() + rowOutward() * countTileAcross / 2;
  // A tile back: the body alone, upright.
  canvas.drawSprite(tileBody, 0, tileX, y, kCountTileScale, kCountTileScale, -90, colours::white, alpha);
  // This start must match the one in handCountBox(), or signsX() would measure a row other than
  // the one drawn.
  const double textFrom = rowFirstX() + rowOutward() * (countTileAcross + kCountTextGap);
  canvas.drawText(textFrom, y, handCountText(), countStyle());
}

Rect Dominoes_player::pointsBox() const {
  return outwardTextBox(std::to_string(points), pointsStyle(), rowFirstX(), y + kPointsBelowRow);
}

void Dominoes_player::drawPoints(Canvas& canvas) const {
  canvas.drawText(rowFirstX(), y + kPointsBelowRow, std::to_string(points), pointsStyle());
}

double Dominoes_player::signsX() const {
  const Canvas& canvas = game().canvas();
  double reach = handCountBox().w;
  if (rules == rules::Rules::AllFives) reach = std::max(reach, pointsBox().w);
  if (draw_nickname) {
    TextStyle name;
    name.font = font;
    // `reach` counts from rowFirstX(), which is already kRowGap beyond the picture, so that gap is
    // taken off the nickname's distance.
    reach = std::max(reach, canvas.textWidth(shownName(), name) + kNicknameGap - kRowGap);
  }
  const double wanted = rowFirstX() + rowOutward() * (reach + kSignsGap + kSignHalfWidth);
  // With a reach of 58 the column's centre lies 138 beyond the row's start. Near a screen edge the
  // clamp wins over that clearance.
  return std::clamp(wanted, kSignHalfWidth, canvas.guiWidth() - kSignHalfWidth);
}

SeatKind Dominoes_seatKind(std::string_view uid, std::string_view myUid, bool online) {
  // This test comes first and matches anywhere in the id, so such an id is a computer seat even
  // when it equals `myUid`.
  if (uid.find("CPU_") != std::string_view::npos) return SeatKind::Cpu;
  if (uid == myUid) return online ? SeatKind::OnlineYou : SeatKind::You;
  return SeatKind::OnlineOther;
}

}  // namespace qv::game
