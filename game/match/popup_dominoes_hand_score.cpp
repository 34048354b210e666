#include "game/match/popup_dominoes_hand_score.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/ui/number_style.h"
#include "game/rules/document.h"
#include "game/ui/fonts.h"

namespace qv::game {

void Popup_Dominoes_handScore::create() {
  Popup_system::create();
  title_draw = false;
  text_draw = false;
  const Canvas& canvas = game().canvas();
  ring_ = canvas.findSprite("Spr_ring");
  tileBody_ = canvas.findSprite("Spr_tile_body");
  numbers_ = canvas.findFont("Font_Spr_number_game");
  setTimer(kSnapshotTimer, 1);
}

void Popup_Dominoes_handScore::takeSnapshot() {
  const auto controller = Dominoes_controller_get();
  if (!controller) return;
  rules_ = controller->state.rules;
  list_order = controller->list_order;
  for (const std::string& uid : list_order) {
    PlayerSnapshot shot;
    if (auto seat = controller->seatOf(uid)) {
      shot.spr = seat->sprite;
      shot.nickname = seat->shownName();
      shot.points = seat->points;
      shot.hand_list = seat->hand_list;
    }
    map_players[uid] = shot;
  }
  const int rows = static_cast<int>(list_order.size());
  rowsShift_ = (rules::kMaxSeats - rows) * kRowStep / 2;
  H = kRowStep * rows + kPanelBeyondRows;
  computeLines();
  winnerRow_ = roundScore(controller->state).winner;
  if (winnerRow_ >= 0 && winnerRow_ < static_cast<int>(list_order.size())) roundWinner = list_order[winnerRow_];
  const Canvas& canvas = game().canvas();
  goToWinner_x = canvas.guiWidth() / 2 + kFlyToX;
  goToWinner_y = canvas.guiHeight() / 2 + kFlyToY + kRowStep * std::max(winnerRow_, 0) + rowsShift_;
  onSnapshot();
}

void Popup_Dominoes_handScore::step() {
  Popup_system::step();
  // The counting starts once the pop-up shows, so that none of it happens while it waits hidden.
  if (!sequenceStarted_ && !paused && !list_order.empty()) {
    sequenceStarted_ = true;
    setTimer(kTimer1, kShowFrames);
  }
}

void Popup_Dominoes_handScore::timer(int slot) {
  if (slot == kSnapshotTimer) {
    takeSnapshot();
    return;
  }
  Popup_system::timer(slot);
}

void Popup_Dominoes_handScore::addGain() {
  auto controller = Dominoes_controller_get();
  if (!controller || winnerRow_ < 0) return;
  const int gain = roundScore(controller->state).gain;
  map_players[roundWinner].points += gain;
  if (controller->state.isSeat(winnerRow_)) controller->state.seats[winnerRow_].points += gain;
  if (auto seat = controller->seatOf(roundWinner)) seat->points += gain;
}

void Popup_Dominoes_handScore::dealNextRound() {
  auto controller = Dominoes_controller_get();
  if (!controller || !controller->state.isSeat(winnerRow_)) return;
  const nlohmann::json next = rules::Dominoes_Fives_newRound(controller->state, winnerRow_, controller->random());
  controller->Dominoes_recv(next);
}

double Popup_Dominoes_handScore::progressOf(int slot, int frames) const {
  const int left = timerLeft(slot);
  if (left < 0) return 0;
  return std::clamp(1.0 - static_cast<double>(left) / frames, 0.0, 1.0);
}

void Popup_Dominoes_handScore::drawTiles(Canvas& canvas, const rules::TileList& tiles, double fromX, double step,
                                         double rowTop, double toward, double tx, double ty) const {
  for (int i = 0; i < tiles.size(); ++i) {
    const double px = fromX + step * i;
    canvas.drawSprite(tileBody_, 0, px + (tx - px) * toward, rowTop + (ty - rowTop) * toward, kTileScale, kTileScale,
                      90, colours::white, alpha);
  }
}

void Popup_Dominoes_handScore::drawNumber(Canvas& canvas, double atX, double atY, int value, double scale) const {
  canvas.drawText(atX, atY, std::to_string(value), Number_style(numbers_, scale, alpha));
}

void Popup_Dominoes_handScore::drawRowFrame(Canvas& canvas, int row, const PlayerSnapshot& player) const {
  TextStyle name = bigText(canvas, HAlign::Left);
  name.alpha = alpha;
  canvas.drawText(x + kNicknameX, rowY(row, kNicknameY), player.nickname, name);
  const double px = x + kPictureX;
  const double py = rowY(row, kPictureY);
  if (const SpriteInfo* ring = canvas.spriteInfo(ring_)) {
    const double side = ring->width * kPictureScale;
    const double inset = 30 * kPictureScale;
    if (player.spr != kNoSprite)
      canvas.drawSpriteStretched(player.spr, 0, px - side / 2 + inset, py - side / 2 + inset, side - 2 * inset,
                                 side - 2 * inset, colours::white, alpha);
    canvas.drawSprite(ring_, 0, px, py, kPictureScale, kPictureScale, 0, colours::white, alpha);
  }
  if (rules_ == rules::Rules::AllFives) drawNumber(canvas, x + kScoreX, py, player.points, kScoreScale);
}

void Popup_Dominoes_handScore::drawGui(Canvas& canvas) {
  if (paused) return;
  drawPanel(canvas);
  for (int row = 0; row < static_cast<int>(list_order.size()); ++row) {
    const PlayerSnapshot& player = map_players[list_order[row]];
    drawRowFrame(canvas, row, player);
    drawRowContent(canvas, row, player);
  }
}

}  // namespace qv::game
