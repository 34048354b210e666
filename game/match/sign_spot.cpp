#include "game/match/sign_spot.h"

#include <cmath>

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/match/game_vizual_inout.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_hand.h"
#include "game/table/game_vizual_feature.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game {

namespace {

constexpr double kSearchStep = 8;

bool meets(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

Rect Sign_box(double centreX, double centreY, const SignExtent& extent) {
  return {centreX - extent.halfW, centreY - extent.above, 2 * extent.halfW, extent.above + extent.below};
}

std::vector<Rect> Sign_tileBoxes(Game& game) {
  std::vector<Rect> out;
  game.world().each<Dominoe_game>([&](Dominoe_game& tile) {
    const Rect room = tile.boundingBox();
    const double x1 = X_toGUI(room.x);
    const double y1 = Y_toGUI(room.y);
    const double x2 = X_toGUI(room.x + room.w);
    const double y2 = Y_toGUI(room.y + room.h);
    out.push_back({std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)});
  });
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

double Sign_freeY(double centreX, double preferred, double top, double bottom, const SignExtent& extent,
                  const std::vector<Rect>& taken) {
  const auto freeAt = [&](double y) {
    if (y - extent.above < top || y + extent.below > bottom) return false;
    const Rect box = Sign_box(centreX, y, extent);
    for (const Rect& r : taken)
      if (meets(box, r)) return false;
    return true;
  };
  const double reach = std::max(preferred - top, bottom - preferred);
  for (double d = 0; d <= reach; d += kSearchStep) {
    if (freeAt(preferred - d)) return preferred - d;
    if (freeAt(preferred + d)) return preferred + d;
  }
  return preferred;
}

double Sign_spotOnTable(Game& game, const Entity* self, double centreX, const SignExtent& extent) {
  const Canvas& canvas = game.canvas();
  std::vector<Rect> taken = Sign_tileBoxes(game);
  for (const Rect& r : Sign_restingBoxes(game, self)) taken.push_back(r);
  const auto controller = Dominoes_controller_get();
  const double top = controller ? controller->bottom_playersInfo : 0;
  return Sign_freeY(centreX, canvas.guiHeight() / 2, top, canvas.guiHeight(), extent, taken);
}

}  // namespace qv::game
