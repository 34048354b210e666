/*
 * Runs the local player's drawing from the boneyard. The panel creates one bone entity per
 * drawable tile, stays hidden for a wait, then slides in with the bones laid out in a grid. A
 * tapped bone draws its tile into the hand and decides whether drawing goes on, ends with a
 * playable tile or ends in a pass. With no bones at all the turn passes after the wait and the
 * panel is never drawn. Panel and bones share the paused flag, which hides both and blocks taps.
 */
#include "game/table/dominoe_boneyard.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/art/sound_art.h"
#include "game/rules/moves.h"
#include "game/services/sound_adapter.h"
#include "game/table/dominoe_hand.h"
#include "game/table/dominoes_hand.h"
#include "game/table/table_match.h"
#include "game/table/table_pictures.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game {

namespace {

constexpr int kUpright = 90;

// Nothing the local player holds or can draw fits: its turn passes.
void passLocal(TableMatch& match) {
  match.tableMove(rules::Move::pass(match.tableState().seatOf(match.tableLocalUid())));
}

}  // namespace

void Dominoe_Boneyard::create() {
  Popup_system::create();
  const Canvas& canvas = game().canvas();
  panel_spr = canvas.findSprite(table_pictures::kBoneyard);
  fitPanelToBones();
  title_draw = false;
  text_draw = false;
  paused = true;
  // The wait timer set below decides when paused is lifted, so the queue timer is stopped once the
  // base has been created.
  stopTimer(kQueueTimer);
  if (TableMatch* match = TableMatch_get()) {
    const rules::TileList boneyard = rules::Dominoes_getBoneyard(match->tableState(), match->tableRandom());
    bones.reserve(boneyard.size());
    for (rules::Tile t : boneyard) {
      Ref<Dominoe_Boneyard_bone> bone = game().create<Dominoe_Boneyard_bone>(x, y);
      bone->dominoe = t;
      bone->panel = refAs<Dominoe_Boneyard>();
      bone->depth = depth - 1;
      bones.push_back(bone);
    }
  }
  placeBones();
  setTimer(kWaitTimer, kWaitFrames);
}

// Sizes the panel around the full grid, not the bones left, so it keeps its size as tiles are
// drawn. Edges are measured from the panel's own position: with a bone 80 across and kLeft at
// -280, the left edge is at -320.
void Dominoe_Boneyard::fitPanelToBones() {
  const Canvas& canvas = game().canvas();
  if (const SpriteInfo* info = canvas.spriteInfo(panel_spr)) {
    W = info->width;
    H = info->height;
  }
  const SpriteInfo* bone = canvas.spriteInfo(canvas.findSprite(table_pictures::kBone));
  // Bones stand upright: their picture's height across, its width along.
  const double across = (bone ? bone->height : 200) * Dominoe_Boneyard_bone::kStartScale;
  const double along = (bone ? bone->width : 400) * Dominoe_Boneyard_bone::kStartScale;
  const double left = kLeft - across / 2;
  const double right = kLeft + kColumnStep * (kColumns - 1) + across / 2;
  const double top = kTop - along / 2;
  const double bottom = kTop + kRowStep * (kRows - 1) + along / 2;
  // The picture's size is the minimum; it is stretched where the grid plus a margin on both sides
  // needs more.
  W = std::max(W, right - left + 2 * kFrameMargin);
  H = std::max(H, bottom - top + 2 * kFrameMargin);
  panelOffsetX_ = (left + right) / 2;
  panelOffsetY_ = (top + bottom) / 2;
  // The pop-up slides along the middle of the GUI layer; the panel is shown at the bottom.
  lowered_ = std::max(0.0, canvas.guiHeight() - kAboveBottom - H / 2 - (goY + panelOffsetY_));
}

// The lowering depends on goY and the canvas height, so it is worked out again after the base has
// handled the resize, and the bones follow at once.
void Dominoe_Boneyard::guiResized(const GuiResize& resize) {
  Popup_system::guiResized(resize);
  fitPanelToBones();
  placeBones();
}

void Dominoe_Boneyard::timer(int slot) {
  if (slot != kWaitTimer) {
    Popup_system::timer(slot);
    return;
  }
  if (!bones.empty()) {
    // A question in front (leaving the table) keeps the panel back until it is answered.
    if (Popup_front()) {
      // Checked again after each poll interval for as long as a pop-up is in front.
      setTimer(kWaitTimer, kQueuePollFrames);
      return;
    }
    paused = false;
    return;
  }
  // Nothing to draw: the turn passes.
  TableMatch* match = TableMatch_get();
  // The match is already in a local, so the pass can follow the destroy without using the panel's
  // members.
  destroy();
  if (match) passLocal(*match);
}

void Dominoe_Boneyard::step() {
  Popup_system::step();
  // Placed again after the base step, so the bones travel with the panel in the same frame.
  placeBones();
}

void Dominoe_Boneyard::placeBones() {
  // Bones beyond the grid's capacity are not placed. The grid fills column by column: with two
  // rows, bone 5 goes to column 2, row 1. Positions come from the index in the list, so a drawn
  // bone leaves a gap and the others stay put.
  const int placed = static_cast<int>(std::min<std::size_t>(bones.size(), kColumns * kRows));
  for (int c = 0; c < placed; ++c) {
    Dominoe_Boneyard_bone* bone = bones[c].get();
    if (!bone) continue;
    bone->x = x + kColumnStep * (c / kRows) + kLeft;
    bone->y = y + lowered_ + kRowStep * (c % kRows) + kTop;
  }
}

// Selection ends at once, because the bones can still be seen and tapped while the panel leaves.
void Dominoe_Boneyard::closeDrawing() {
  for (const Ref<Dominoe_Boneyard_bone>& bone : bones) {
    if (bone) bone->canSelect = false;
  }
  exit_ = true;
}

// With the panel at goY and the lowering not held at zero, the bottom edge ends up kAboveBottom
// above the bottom of the GUI layer.
Rect Dominoe_Boneyard::shownRect() const {
  const double cx = x + panelOffsetX_;
  const double cy = y + lowered_ + panelOffsetY_;
  return {cx - W / 2, cy - H / 2, W, H};
}

void Dominoe_Boneyard::drawGui(Canvas& canvas) {
  if (paused || panel_spr == kNoSprite) return;
  const Rect shown = shownRect();
  canvas.drawSpriteStretched(panel_spr, 0, shown.x, shown.y, shown.w, shown.h, colours::white, alpha);
}

// The bones are entities of their own, so they would outlive the panel without this.
void Dominoe_Boneyard::destroyed() {
  for (const Ref<Dominoe_Boneyard_bone>& bone : bones) {
    if (bone) bone->destroy();
  }
}

void Dominoe_Boneyard_bone::create() {
  sprite = game().canvas().findSprite(table_pictures::kBone);
  xscale = yscale = kStartScale;
  angle = kUpright;
  const SpriteInfo* info = game().canvas().spriteInfo(sprite);
  const double w = info ? info->width : 400;
  const double h = info ? info->height : 200;
  // Width and height are swapped because the bone's picture is wide and is shown turned by 90.
  setBox(-h / 2, -w / 2, h / 2, w / 2);
}

void Dominoe_Boneyard_bone::step() {
  const Dominoe_Boneyard* p = panel.get();
  // A bone without a panel counts as shown.
  const bool shown = !p || !p->paused;
  if (shown && isPressed_gui(*this)) {
    Sound_Adapter_play(art::kSoundTile, 0, false);
    if (canSelect && !going_out) drawIntoHand();
  }
  if (going_out) {
    // Each step takes a tenth off: 0.4, 0.36, 0.324. That alone would not reach zero, so a
    // threshold ends it.
    xscale -= xscale / 10;
    yscale = xscale;
    if (xscale < kGoneBelow) destroy();
  }
}

// A refused draw leaves the bone as it was. After a successful one the whole hand is tested
// against the state, which now includes the new tile. A fit closes the panel and lights the tile;
// no fit with bones left keeps the panel open for another tap; no fit with the boneyard empty
// closes it and passes.
void Dominoe_Boneyard_bone::drawIntoHand() {
  TableMatch* match = TableMatch_get();
  if (!match || !match->tableDraw(dominoe)) return;
  going_out = true;
  Ref<Dominoe_hand> drawn = Dominoes_hand_append(dominoe);
  const rules::MatchState& state = match->tableState();
  const rules::Seat* seat = nullptr;
  // If the local player has no seat, seat stays null and nothing counts as fitting.
  if (const int s = state.seatOf(match->tableLocalUid()); state.isSeat(s)) seat = &state.seats[s];
  const bool fits = seat && !rules::Dominoes_getValid(state, seat->hand).empty();
  const bool boneyardEmpty = rules::Dominoes_boneyardMask(state) == 0;
  if (!fits && !boneyardEmpty) return;
  // Closed before the pass below, so no bone can still be selected once the turn moves on.
  if (Dominoe_Boneyard* p = panel.get()) p->closeDrawing();
  if (fits) {
    drawn->alpha = Dominoe_hand::kPlayable;
  } else {
    passLocal(*match);
  }
}

void Dominoe_Boneyard_bone::drawGui(Canvas& canvas) {
  if (const Dominoe_Boneyard* p = panel.get(); p && p->paused) return;
  canvas.drawSprite(sprite, 0, x, y, xscale, yscale, angle, colour, alpha);
}

}  // namespace qv::game
