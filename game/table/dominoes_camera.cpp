#include "game/table/dominoes_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "game/table/dominoe_game.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

void Dominoes_camera::create() {
  const double w = game().roomWidth();
  const double h = game().roomHeight();
  cam_x = w / 2;
  cam_y = h / 2;
  ViewScaler_customSafeZone(w / 2, h / 2, w, h);
  game().canvas().setGuiSize(ViewScaler_getWidth(), ViewScaler_getHeight());
}

void Dominoes_camera::signal(int number) {
  switch (number) {
    case kFit: fit(); break;
    default: break;
  }
}

void Dominoes_camera::fit() {
  double left = game().roomWidth() / 2.0;
  double right = left;
  double top = game().roomHeight() / 2.0;
  double bottom = top;
  game().world().each<Dominoe_game>([&](const Dominoe_game& tile) {
    left = std::min(left, tile.x);
    right = std::max(right, tile.x);
    top = std::min(top, tile.y);
    bottom = std::max(bottom, tile.y);
  });
  cam_w = right - left + kMargin;
  cam_h = bottom - top + kMargin;
  cam_x = (left + right) / 2;
  cam_y = kVerticalFactor * (top + bottom) / 2;
  moving = true;
}

void Dominoes_camera::step() {
  if (moving) glide();
}

void Dominoes_camera::glide() {
  double x = ViewScaler_getX();
  double y = ViewScaler_getY();
  double w = ViewScaler_getWidth();
  double h = ViewScaler_getHeight();
  const double dx = cam_x - x, dy = cam_y - y, dw = cam_w - w, dh = cam_h - h;
  const bool far = std::abs(dx) > kStopWithin || std::abs(dy) > kStopWithin ||
                   std::abs(dw) > kStopWithin || std::abs(dh) > kStopWithin;
  if (far) {
    x += dx / kGlideDivisor;
    y += dy / kGlideDivisor;
    w += dw / kGlideDivisor;
    h += dh / kGlideDivisor;
  } else {
    x = cam_x;
    y = cam_y;
    w = cam_w;
    h = cam_h;
    moving = false;
  }
  ViewScaler_customSafeZone(x, y, std::max(w, kSmallest), std::max(h, kSmallest));
}

void Dominoes_camera_fit() {
  Game::current().world().each<Dominoes_camera>([](Dominoes_camera& camera) { camera.raise(Dominoes_camera::kFit); });
}

}  // namespace qv::game
