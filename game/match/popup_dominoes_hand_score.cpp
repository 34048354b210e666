/*
 * Builds and draws the score sheet of a finished hand and applies its result. A short timer after
 * creation copies the seats from the controller into list_order and map_players, and the sheet is
 * laid out from those copies, while addGain and dealNextRound go back to the live controller
 * state. Once the pop-up shows, step starts kTimer1, and the subclasses carry the chain on in
 * their own timer, passing slots they don't handle down to this one. They differ through
 * roundScore, drawRowContent, onSnapshot and onGoing.
 */
#include "game/match/popup_dominoes_hand_score.h"

#include "game/match/online_match_link.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/art/palette.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/rules/document.h"
#include "game/table/table_pictures.h"
#include "game/ui/fonts.h"
#include "game/ui/number_style.h"

namespace qv::game {

namespace {

constexpr Colour kBandColour = Colour::rgb(0, 0, 0);
constexpr double kBandAlpha = 0.18;
constexpr Colour kLitColour = Colour::rgb(255, 236, 170);
constexpr double kLitAlpha = 0.22;
constexpr double kLitOutline = 4;

}  // namespace

void Popup_Dominoes_handScore::create() {
  Popup_system::create();
  title_draw = false;
  text_draw = false;
  const Canvas& canvas = game().canvas();
  ring_ = canvas.findSprite(table_pictures::kRing);
  tileBody_ = canvas.findSprite(table_pictures::kTileBody);
  tileFace_ = canvas.findSprite(table_pictures::kTileFace);
  numbers_ = canvas.findFont("Font_Spr_number_game");
  // Until this timer fires list_order is empty, which step, drawGui and guiResized take to mean
  // that there is no sheet to place, count or fill yet.
  setTimer(kSnapshotTimer, 1);
}

ScoreSheetLayout Popup_Dominoes_handScore::sheet() const {
  const Canvas& canvas = game().canvas();
  // The 200 by 100 fallback keeps the layout's proportions usable when the tile sprite isn't
  // found.
  const SpriteInfo* face = canvas.spriteInfo(tileFace_);
  return ScoreSheetLayout(x, y, W, static_cast<int>(list_order.size()), face ? face->width : 200,
                          face ? face->height : 100);
}

std::string Popup_Dominoes_handScore::sheetTitle() const { return Trans(titleKey()); }

std::string Popup_Dominoes_handScore::gainText(int row) const {
  if (!gainAdded_ || row != winnerRow_) return "";
  return "+" + std::to_string(gain_);
}

ScoreSheetRow Popup_Dominoes_handScore::rowOf(const ScoreSheetLayout& layout, int index) const {
  // The index must be a row of list_order, which is read without a check. A uid with no snapshot
  // gets a row laid out for 0 tiles.
  const auto found = map_players.find(list_order[index]);
  return layout.row(index, found == map_players.end() ? 0 : found->second.hand_list.size());
}

void Popup_Dominoes_handScore::takeSnapshot() {
  const auto controller = Dominoes_controller_get();
  // With no controller the snapshot is not retried: list_order stays empty and the counting never
  // starts.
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
    // Stored even when the uid has no seat, so that each entry of list_order has a snapshot, if a
    // blank one, and the row numbers stay in step with the seats.
    map_players[uid] = shot;
  }
  // The height depends on the number of seats and has to be set before placeBelowSeats, which
  // centres the sheet by H.
  H = ScoreSheetLayout::height(static_cast<int>(list_order.size()));
  placeBelowSeats();
  computeLines();
  winnerRow_ = roundScore(controller->state).winner;
  // A winner outside the list leaves roundWinner empty, lights no row and sets no flight target.
  if (winnerRow_ >= 0 && winnerRow_ < static_cast<int>(list_order.size())) roundWinner = list_order[winnerRow_];
  // Comes last because an override may read the rules, the order and the hands copied above.
  onSnapshot();
}

// The sheet comes to rest under the seats where the GUI is tall enough, else at its centre.
void Popup_Dominoes_handScore::placeBelowSeats() {
  const auto controller = Dominoes_controller_get();
  const double guiH = game().canvas().guiHeight();
  const double top = (controller ? controller->bottom_playersInfo : 0) + kBelowSeats;
  // With a GUI 1000 high and top at 210, a sheet 600 high is centred at max(500, 510) = 510 and
  // ends at 810, so it fits. One 900 high would be centred at 660 and end at 1110, so it falls
  // back to 500.
  const double centre = std::max(guiH / 2, top + H / 2);
  goY = centre + H / 2 <= guiH ? centre : guiH / 2;
  y = goY;
}

void Popup_Dominoes_handScore::guiResized(const GuiResize& resize) {
  Popup_system::guiResized(resize);
  if (list_order.empty()) return;  // placed when its snapshot is taken
  placeBelowSeats();
  computeLines();
}

double Popup_Dominoes_handScore::reviewY() const {
  const double underSheet = y + H / 2 + kReviewBelowSheet + ReviewLink::kHeight / 2;
  const auto controller = Dominoes_controller_get();
  if (!controller) return underSheet;
  const double objective = controller->objectiveY();
  const double clearOfObjective = objective + kReviewBelowSheet * 2 + ReviewLink::kHeight / 2;
  const bool objectiveBelowSheet = objective > y + H / 2;
  // If the sheet ends at 800, the button's top edge is at 816. An objective line at 810 pushes it
  // to 842, twice the gap below the line; an objective above the sheet's bottom edge changes
  // nothing.
  return objectiveBelowSheet ? std::max(underSheet, clearOfObjective) : underSheet;
}

void Popup_Dominoes_handScore::beginStep() { review_.holding(*this); }

void Popup_Dominoes_handScore::step() {
  if (review_.open()) return;
  Popup_system::step();
  if (!list_order.empty()) review_.opens(*this, x, reviewY());
  // The counting starts once the pop-up shows, so that none of it happens while it waits hidden.
  if (!sequenceStarted_ && !paused && !list_order.empty()) {
    // Set once and never cleared, so a later pause and return doesn't restart the count.
    sequenceStarted_ = true;
    setTimer(kTimer1, kShowFrames);
  }
  // The losers' tiles and totals fly to the winner's score, wherever the sheet is.
  if (winnerRow_ >= 0 && winnerRow_ < static_cast<int>(list_order.size())) {
    const ScoreSheetRow winner = rowOf(sheet(), winnerRow_);
    goToWinner_x = winner.scoreX;
    goToWinner_y = winner.scoreY;
  }
}

void Popup_Dominoes_handScore::timer(int slot) {
  if (slot == kSnapshotTimer) {
    takeSnapshot();
    return;
  }
  Popup_system::timer(slot);
}

// The points live in three places that must agree: the snapshot that the sheet draws, the rules
// state that dealNextRound passes on, and the seat on the table. Each call adds the gain again, so
// a sequence may call this only once, and before the next round is dealt.
void Popup_Dominoes_handScore::addGain() {
  auto controller = Dominoes_controller_get();
  if (!controller || winnerRow_ < 0) return;
  gain_ = roundScore(controller->state).gain;
  gainAdded_ = true;
  map_players[roundWinner].points += gain_;
  if (controller->state.isSeat(winnerRow_)) controller->state.seats[winnerRow_].points += gain_;
  if (auto seat = controller->seatOf(roundWinner)) seat->points += gain_;
}

void Popup_Dominoes_handScore::dealNextRound() {
  auto controller = Dominoes_controller_get();
  // isSeat also rejects the -1 that winnerRow_ holds before a snapshot.
  if (!controller || !controller->state.isSeat(winnerRow_)) return;
  const nlohmann::json next = rules::Dominoes_Fives_newRound(controller->state, winnerRow_, controller->random());
  // Online the round comes back from the game node to every client, the dealer's included.
  if (onlineMatch()) {
    Dominoes_toOnline(next);
    return;
  }
  controller->Dominoes_recv(next);
}

double Popup_Dominoes_handScore::progressOf(int slot, int frames) const {
  const int left = timerLeft(slot);
  // A negative count means that the timer isn't running, and gives 0 rather than 1. Whoever draws
  // with this must therefore change its flags when the timer fires, or the picture jumps back to
  // the start. With 15 frames, 6 left gives 0.6.
  if (left < 0) return 0;
  return std::clamp(1.0 - static_cast<double>(left) / frames, 0.0, 1.0);
}

void Popup_Dominoes_handScore::drawTiles(Canvas& canvas, const rules::TileList& tiles, const ScoreSheetRow& row,
                                         double gather, double toward, double tx, double ty) const {
  // Gathering shrinks the spacing, then the flight moves each tile from where that leaves it. With
  // tilesX 100, tileStep 40 and gather 0.5, the third tile stands at 140; with toward 0.5 and tx
  // 300 it is drawn at 220.
  const double step = row.tileStep * (1 - gather);
  for (int i = 0; i < tiles.size(); ++i) {
    const double px = row.tilesX + step * i;
    const double dx = px + (tx - px) * toward;
    const double dy = row.tilesY + (ty - row.tilesY) * toward;
    // Upright: the body turned as the table turns it, the face on top of it.
    canvas.drawSprite(tileBody_, 0, dx, dy, row.tileScale, row.tileScale, -90, colours::white, alpha);
    canvas.drawSprite(tileFace_, tiles[i].index(), dx, dy, row.tileScale, row.tileScale, 90, colours::white, alpha);
  }
}

void Popup_Dominoes_handScore::drawNumber(Canvas& canvas, double atX, double atY, int value, double scale) const {
  canvas.drawText(atX, atY, std::to_string(value), Number_style(numbers_, scale, alpha));
}

void Popup_Dominoes_handScore::drawRowFrame(Canvas& canvas, const ScoreSheetRow& row, int index,
                                            const PlayerSnapshot& player) const {
  const Rect& b = row.band;
  if (rowLit(index)) {
    canvas.fillRect(b.x, b.y, b.x + b.w, b.y + b.h, kLitColour, kLitAlpha * alpha);
    canvas.outlineRect(b.x, b.y, b.x + b.w, b.y + b.h, kLitOutline, art::palette::gold, alpha);
  } else {
    canvas.fillRect(b.x, b.y, b.x + b.w, b.y + b.h, kBandColour, kBandAlpha * alpha);
  }
  if (const SpriteInfo* ring = canvas.spriteInfo(ring_)) {
    // The ring is scaled to the badge's side and the photo's inset by the same factor, so the
    // photo keeps its place inside the ring at any row size. The photo goes first, so that the
    // ring covers its edge.
    const double scale = row.badgeSide / ring->width;
    const double inset = PlayerProfile::kPhotoInset * scale;
    const Rect box = row.badgeBox();
    if (player.spr != kNoSprite)
      canvas.drawSpriteStretched(player.spr, 0, box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset,
                                 colours::white, alpha);
    canvas.drawSprite(ring_, 0, row.badgeX, row.badgeY, scale, scale, 0, colours::white, alpha);
  }
  TextStyle name = bigText(canvas, HAlign::Left);
  name.alpha = alpha;
  canvas.drawText(row.nameX, row.nameY, player.nickname, name);
  // Only All Fives keeps a running score, so the other rules leave this place empty.
  if (rules_ == rules::Rules::AllFives) drawNumber(canvas, row.scoreX, row.scoreY, player.points, kScoreScale);
  const std::string gain = gainText(index);
  if (!gain.empty()) {
    TextStyle style = bigText(canvas);
    style.colour = art::palette::gold;
    style.alpha = alpha;
    canvas.drawText(row.gainX, row.gainY, gain, style);
  }
}

void Popup_Dominoes_handScore::drawGui(Canvas& canvas) {
  // A pop-up that is waiting draws nothing, not even the backdrop, which would otherwise darken
  // what is shown ahead of it.
  if (paused) return;
  canvas.fillRect(0, 0, canvas.guiWidth(), canvas.guiHeight(), colours::black, kBackdropAlpha * alpha);
  drawPanel(canvas);
  const ScoreSheetLayout layout = sheet();
  TextStyle title = bigText(canvas);
  title.colour = art::palette::gold;
  title.alpha = alpha;
  canvas.drawText(x, layout.titleY, sheetTitle(), title);
  for (int index = 0; index < static_cast<int>(list_order.size()); ++index) {
    const PlayerSnapshot& player = map_players[list_order[index]];
    const ScoreSheetRow row = rowOf(layout, index);
    drawRowFrame(canvas, row, index, player);
    // Drawn after the frame, so that tiles and totals lie over the row's band. Rows are painted in
    // order, so a tile flying to an upper row passes over that row.
    drawRowContent(canvas, row, index, player);
  }
  if (!list_order.empty()) review_.draw(canvas, x, reviewY(), alpha);
}

}  // namespace qv::game
