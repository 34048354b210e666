#include "game/match/dominoes_player.h"

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/match/number_style.h"

namespace qv::game {

void Dominoes_player::create() {
  PlayerProfile_gui::create();
  draw_dir = kRight;
  xscale = yscale = scale;
  const Canvas& canvas = game().canvas();
  tileBody = canvas.findSprite("Spr_tile_body");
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

void Dominoes_player::drawHandRow(Canvas& canvas) const {
  const double outward = draw_dir == kLeft ? -1 : 1;
  const double first = pictureEdgeOnRowSide() + outward * kRowGap;
  for (int i = 0; i < hand_list.size(); ++i) {
    canvas.drawSprite(tileBody, 0, first + outward * kRowStep * i, y, kRowTileScale, kRowTileScale, 90,
                      colours::white, alpha);
  }
}

void Dominoes_player::drawPoints(Canvas& canvas) const {
  canvas.drawText(x + kPointsRight, y - kPointsUp, std::to_string(points), Number_style(pointsFont, xscale, alpha));
}

SeatKind Dominoes_seatKind(std::string_view uid, std::string_view myUid, bool online) {
  if (uid.find("CPU_") != std::string_view::npos) return SeatKind::Cpu;
  if (uid == myUid) return online ? SeatKind::OnlineYou : SeatKind::You;
  return SeatKind::OnlineOther;
}

}  // namespace qv::game
