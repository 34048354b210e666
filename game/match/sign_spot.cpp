#include "game/match/sign_spot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/match/game_vizual_inout.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_hand.h"
#include "game/table/dominoe_start_pod.h"
#include "game/table/game_vizual_feature.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game {

namespace {

constexpr double kSearchStep = 8;
// Room kept between a sign and the tiles: the camera may still be gliding when a sign comes to
// rest, and a sign flush against a tile reads as covering it.
constexpr double kTileClearance = 16;

}  // namespace

Rect Sign_box(double centreX, double centreY, const SignExtent& extent) {
  return {centreX - extent.halfW, centreY - extent.above, 2 * extent.halfW, extent.above + extent.below};
}

namespace {

Rect roomBoxOnGui(const Entity& entity) {
  const Rect room = entity.boundingBox();
  const double x1 = X_toGUI(room.x);
  const double y1 = Y_toGUI(room.y);
  const double x2 = X_toGUI(room.x + room.w);
  const double y2 = Y_toGUI(room.y + room.h);
  return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

}  // namespace

std::vector<Rect> Sign_tileBoxes(Game& game) {
  std::vector<Rect> out;
  game.world().each<Dominoe_game>([&](Dominoe_game& tile) { out.push_back(roomBoxOnGui(tile)); });
  // On an empty board the start marker is where the first tile goes: a sign over it hides the target.
  game.world().each<Dominoe_startPod>([&](Dominoe_startPod& pod) { out.push_back(roomBoxOnGui(pod)); });
  game.world().each<Dominoe_hand>([&](Dominoe_hand& tile) { out.push_back(tile.boundingBox()); });
  return out;
}

std::vector<Rect> Sign_restingBoxes(Game& game, const Entity* self) {
  std::vector<Rect> out;
  game.world().each<Game_vizual_inOut>([&](Game_vizual_inOut& sign) {
    if (&sign != self && sign.placed && !sign.exit_) out.push_back(sign.restingBox());
  });
  game.world().each<Game_vizual_feature>([&](Game_vizual_feature& sign) {
    if (&sign != self && sign.flies() && !sign.alpha_out) out.push_back(sign.centreBox());
  });
  return out;
}

SignSpot Sign_freeSpot(const SignArea& area, const SignExtent& extent, const std::vector<Rect>& taken) {
  // How much of the sign a spot leaves covering others; a spot off the area is never taken.
  const auto covered = [&](double x, double y) {
    if (y - extent.above < area.top || y + extent.below > area.bottom || x - extent.halfW < area.left ||
        x + extent.halfW > area.right)
      return -1.0;
    const Rect box = Sign_box(x, y, extent);
    double sum = 0;
    for (const Rect& r : taken) {
      const double w = std::min(box.x + box.w, r.x + r.w) - std::max(box.x, r.x);
      const double h = std::min(box.y + box.h, r.y + r.h) - std::max(box.y, r.y);
      if (w > 0 && h > 0) sum += w * h;
    }
    return sum;
  };
  SignSpot best{area.preferredX, area.preferredY};
  double bestCover = -1;
  const double reachY = std::max(area.preferredY - area.top, area.bottom - area.preferredY);
  const double reachX = std::max(area.preferredX - area.left, area.right - area.preferredX);
  // Up and down the centre line first, then ever further to the sides.
  for (double dx = 0; dx <= reachX; dx += kSearchStep * 4) {
    for (double dy = 0; dy <= reachY; dy += kSearchStep) {
      for (const SignSpot spot : {SignSpot{area.preferredX - dx, area.preferredY - dy},
                                  SignSpot{area.preferredX - dx, area.preferredY + dy},
                                  SignSpot{area.preferredX + dx, area.preferredY - dy},
                                  SignSpot{area.preferredX + dx, area.preferredY + dy}}) {
        const double c = covered(spot.x, spot.y);
        if (c == 0) return spot;
        if (c > 0 && (bestCover < 0 || c < bestCover)) {
          bestCover = c;
          best = spot;
        }
      }
    }
  }
  return best;
}

SignSpot Sign_spotOnTable(Game& game, const Entity* self, const SignExtent& extent) {
  const Canvas& canvas = game.canvas();
  std::vector<Rect> taken = Sign_tileBoxes(game);
  for (Rect& r : taken) r = {r.x - kTileClearance, r.y - kTileClearance, r.w + 2 * kTileClearance, r.h + 2 * kTileClearance};
  for (const Rect& r : Sign_restingBoxes(game, self)) taken.push_back(r);
  const auto controller = Dominoes_controller_get();
  const SignArea area{0, controller ? controller->bottom_playersInfo : 0, canvas.guiWidth(), canvas.guiHeight(),
                      canvas.guiWidth() / 2, canvas.guiHeight() / 2};
  return Sign_freeSpot(area, extent, taken);
}

}  // namespace qv::game
