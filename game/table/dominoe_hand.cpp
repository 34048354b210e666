/*
 * A press on a playable tile picks it up and sets the open ends that accept it pulsing. Letting go
 * turns the drop point into a line request and raises kPlay, and the signal handler then offers
 * the move to the match. The tile takes itself out of the hand only after the match accepts the
 * move; a refused one stays. `pressed` also decides where the tile is drawn: in the room while
 * held, in the strip otherwise.
 */
#include "game/table/dominoe_hand.h"

#include <vector>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "game/art/sound_art.h"
#include "game/rules/open_ends.h"
#include "game/services/sound_adapter.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_start_pod.h"
#include "game/table/dominoes_hand.h"
#include "game/table/line_choice.h"
#include "game/table/table_match.h"
#include "game/table/table_pictures.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup.h"

namespace qv::game {

namespace {

constexpr int kUpright = 90;
// A dimmed tile's body: grey enough to read as out of play, light enough that the pips stand out.
const Colour kDimmedBody = Colour::rgb(150, 150, 145);

void stopPulsing() {
  Game::current().world().each<Dominoe_game>([](Dominoe_game& t) { t.animation_imHere = false; });
}

// The board tile lying at an open end, none when there is none.
Dominoe_game* tileAtEnd(rules::OpenEnd end) {
  Dominoe_game* found = nullptr;
  Game::current().world().each<Dominoe_game>([&](Dominoe_game& t) {
    if (found || !t.endpoint) return;
    // The centre tile carries no line key, so a centre end is matched by that absence and any
    // other end by its key.
    if (end.centre ? !t.line_key.has_value() : t.line_key == end.line) found = &t;
  });
  return found;
}

}  // namespace

void Dominoe_hand::create() {
  Dominoe::create();
  // A new tile starts dimmed, so step() ignores presses on it until its alpha is raised above
  // kDimmed.
  alpha = kDimmed;
  angle = kUpright;
  fitBoxToAngle();
  const Canvas& canvas = game().canvas();
  white_ = canvas.findSprite(table_pictures::kTileWhite);
  pips_ = canvas.findSprite(table_pictures::kTilePips);
  glow_ = canvas.findSprite(table_pictures::kTileGlow);
}

double Dominoe_hand::heldOffset() const { return game().input().pointer().touch() ? Yoffset : 0; }

void Dominoe_hand::step() {
  // A pop-up suspends a drag instead of ending it: `pressed` stays set, and a finger lifted
  // meanwhile is noticed on the first step after the pop-up closes.
  if (Popup_isOn() || !playable()) return;
  const TableMatch* match = TableMatch_get();
  if (!match || match->tableState().playerTurnId() != myUid) {
    stopPulsing();
    pressed = false;
    return;
  }
  const Input::Pointer& finger = game().input().pointer();
  if (pressed) {
    if (!finger.held) release();
    return;
  }
  if (finger.pressed && isPressed_gui(*this)) pickUp();
}

void Dominoe_hand::pickUp() {
  pressed = true;
  depth = kHeldDepth;
  press_y = mouse_gui_y();
  Sound_Adapter_play(art::kSoundTile, 0, false);
  stopPulsing();
  const TableMatch* match = TableMatch_get();
  if (!match) return;
  for (rules::OpenEnd end : rules::Dominoes_getEndpointMatchs(match->tableState().match, match->tableState().spinner4, dominoe)) {
    Dominoe_game* target = tileAtEnd(end);
    if (!target) continue;
    target->depth = Dominoe_game::kFrontDepth;
    target->tween.set(0);
    target->animation_imHere = true;
  }
}

void Dominoe_hand::release() {
  stopPulsing();
  pressed = false;
  depth = 0;
  const double fingerY = mouse_gui_y();
  // GUI y grows downward: for a tile picked up at 1100, a release at 1131 cancels the play, while
  // one at 1130 still counts.
  if (press_y && fingerY > *press_y + kCancelBelow) return;
  const TableMatch* match = TableMatch_get();
  if (!match) return;
  const rules::Board& board = match->tableState().match;
  const bool emptyBoard = game().world().exists<Dominoe_startPod>();
  std::vector<EndOnScreen> ends;
  if (!emptyBoard) {
    for (rules::OpenEnd end : rules::Dominoe_getEndpoints_ins(board, match->tableState().spinner4)) {
      if (const Dominoe_game* t = tileAtEnd(end)) ends.push_back({end, X_toGUI(t->x), Y_toGUI(t->y)});
    }
  }
  const double dropX = mouse_gui_x();
  // The held offset is in room pixels, so it is applied in the room and converted back: at 2 GUI
  // pixels to a room pixel, a finger's -100 lifts the drop point by 200.
  const double dropY = Y_toGUI(Y_fromGUI(fingerY) + heldOffset());
  line_key_request = emptyBoard ? std::optional(rules::LineKey::L)
                                : Dominoes_chooseLine(board, match->tableState().spinner4, dominoe, ends, dropX, dropY);
  // With no line chosen nothing is raised, and the tile is drawn in its slot again.
  if (line_key_request) raise(kPlay);
}

void Dominoe_hand::signal(int number) {
  if (number != kPlay || !line_key_request) return;
  TableMatch* match = TableMatch_get();
  if (!match) return;
  if (!match->tableMove(rules::Move::play(match->tableState().seatOf(myUid), dominoe, *line_key_request))) {
    logLine("table", "the move of " + dominoe.text() + " was refused; the tile stays in the hand");
    return;
  }
  Dominoes_hand_take(*this);
  destroy();
}

void Dominoe_hand::draw(Canvas& canvas) {
  if (!pressed) return;
  const Input::Pointer& finger = game().input().pointer();
  const double atX = finger.roomX;
  const double atY = finger.roomY + heldOffset();
  canvas.drawSprite(white_, 0, atX, atY, kScale, kScale, kUpright, colours::white, 1);
  canvas.drawSprite(pips_, faceFrame(), atX, atY, kScale, kScale, kUpright, colours::white, 1);
}

Dominoe_hand::Look Dominoe_hand::look() const {
  if (!playable()) return {kDimmedBody, 1, 0, false};
  // The raise follows the tile's scale: at 80% of kScale it stands 11.2 pixels up instead of 14.
  return {colours::white, 1, kRaised * xscale / kScale, true};
}

void Dominoe_hand::drawGui(Canvas& canvas) {
  if (pressed) return;
  const Look shown = look();
  const double atY = y - shown.raisedBy;
  if (shown.outlined) canvas.drawSprite(glow_, 0, x, atY, xscale, yscale, angle, colours::white, shown.opacity);
  drawTileTinted(canvas, x, atY, xscale, shown.body, shown.opacity);
}

}  // namespace qv::game
