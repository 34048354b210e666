#include "game/table/dominoe_game.h"

#include <cmath>

#include "engine/core/game.h"
#include "game/art/sound_art.h"
#include "game/services/sound_adapter.h"
#include "game/table/board_tiles.h"
#include "game/table/dominoe_hand.h"
#include "game/table/table_pictures.h"
#include "game/ui/popup.h"

namespace qv::game {

namespace {

// The played tile closes a 2.5th of the way to its size per frame: it covers its neighbours for
// about a third of a second.
constexpr double kSettleFactor = 2.5;
constexpr double kSettledBelow = 0.51;
constexpr double kPulseSpeed = 0.3;
constexpr double kPulseTop = 0.6;
constexpr double kFadeInStep = 0.2;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

void Dominoe_game::create() {
  Dominoe::create();
  depth = 0;
  const Canvas& canvas = game().canvas();
  glow_ = canvas.findSprite(table_pictures::kTileGlow);
  halfGlow_ = canvas.findSprite(table_pictures::kTileHalfGlow);
}

void Dominoe_game::showPlayed() {
  Sound_Adapter_play(art::kSoundTilePlayed, 0, false);
  depth = kFrontDepth;
  xscale = yscale = kPlayedScale;
  toScale = true;
  alpha = 1;
}

void Dominoe_game::step() {
  if (alpha < 1) alpha = std::min(1.0, alpha + kFadeInStep);
  if (toScale) {
    xscale += (kScale - xscale) / kSettleFactor;
    if (xscale < kSettledBelow) {
      xscale = kScale;
      toScale = false;
      Sound_Adapter_play(art::kSoundTile, 0, false);
    }
  } else if (animation_imHere) {
    xscale = Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", kScale, kPulseTop);
  } else {
    xscale = kScale;
  }
  yscale = xscale;
  if (pressedOnTile()) Dominoes_children_girate(*this);
}

// A press this frame on this tile's picture, when it is the nearest tile under the finger and
// the press did not pick up a hand tile.
bool Dominoe_game::pressedOnTile() const {
  const Input::Pointer& p = game().input().pointer();
  if (!p.pressed || Popup_isOn() || !containsPoint(p.roomX, p.roomY)) return false;
  bool handTile = false;
  game().world().each<Dominoe_hand>([&](Dominoe_hand& h) {
    if (h.visible && h.containsPoint(p.guiX, p.guiY)) handTile = true;
  });
  if (handTile) return false;
  const double mine = std::hypot(x - p.roomX, y - p.roomY);
  bool nearer = false;
  game().world().each<Dominoe_game>([&](Dominoe_game& other) {
    if (&other == this || !other.containsPoint(p.roomX, p.roomY)) return;
    const double theirs = std::hypot(other.x - p.roomX, other.y - p.roomY);
    if (theirs < mine || (theirs == mine && other.serial() < serial())) nearer = true;
  });
  return !nearer;
}

Dominoe_game::EndMark Dominoe_game::endMark() const {
  if (!line_key || dominoe.isDouble()) return {x, y, true};
  const SpriteInfo* face = game().canvas().spriteInfo(sprite);
  // The middle of the outer half lies a quarter of the drawn length from the centre.
  const double toHalf = (face ? face->width : 200) * xscale / 4;
  const double a = dir * kPi / 180;
  return {x + toHalf * std::cos(a), y - toHalf * std::sin(a), false};
}

void Dominoe_game::drawEndMark(Canvas& canvas) const {
  const EndMark mark = endMark();
  if (mark.wholeTile) {
    canvas.drawSprite(glow_, 0, mark.x, mark.y, xscale, yscale, angle, colours::white, alpha);
  } else {
    canvas.drawSprite(halfGlow_, 0, mark.x, mark.y, xscale, yscale, 0, colours::white, alpha);
  }
}

// The mark lies under the tile, so it rims the open end without covering a pip.
void Dominoe_game::draw(Canvas& canvas) {
  if (endpoint) drawEndMark(canvas);
  drawTile(canvas, x, y, xscale, alpha);
}

}  // namespace qv::game
