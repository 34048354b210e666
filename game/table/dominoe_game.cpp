#include "game/table/dominoe_game.h"

#include <cmath>

#include "engine/core/game.h"
#include "game/art/sound_art.h"
#include "game/services/sound_adapter.h"
#include "game/table/board_tiles.h"
#include "game/table/dominoe_hand.h"
#include "game/ui/popup.h"

namespace qv::game {

namespace {

constexpr double kSettleFactor = 5;
constexpr double kSettledBelow = 0.51;
constexpr double kPulseSpeed = 0.3;
constexpr double kPulseTop = 0.6;
constexpr double kFadeInStep = 0.2;
const Colour kEndpointRed = Colour::rgb(214, 40, 40);

}  // namespace

void Dominoe_game::create() {
  Dominoe::create();
  depth = 0;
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

void Dominoe_game::draw(Canvas& canvas) {
  drawTile(canvas, x, y, xscale, alpha);
  if (endpoint) canvas.fillCircle(x, y, kEndpointDotRadius, kEndpointRed, alpha);
}

}  // namespace qv::game
