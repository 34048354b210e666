#include "game/table/dominoes_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "game/table/dominoe_game.h"
#include "game/table/table_match.h"
#include "game/ui/view_scaler.h"

namespace qv::game {

void Dominoes_camera::create() { reopen(); }

double Dominoes_camera::windowProportion() const {
  const Canvas& canvas = game().canvas();
  return static_cast<double>(canvas.windowWidth()) / canvas.windowHeight();
}

bool Dominoes_camera::windowReshaped() const { return windowProportion() != sizedFor_; }

GuiResize Dominoes_camera::reopen() {
  Canvas& canvas = game().canvas();
  const double w = game().roomWidth();
  const double h = game().roomHeight();
  cam_x = w / 2;
  cam_y = h / 2;
  cam_w = w;
  cam_h = h;
  moving = false;
  framed_ = false;
  GuiResize resize{canvas.guiWidth(), canvas.guiHeight(), 0, 0};
  ViewScaler_customSafeZone(w / 2, h / 2, w, h);
  sizedFor_ = windowProportion();
  canvas.setGuiSize(ViewScaler_getWidth(), ViewScaler_getHeight());
  resize.newW = canvas.guiWidth();
  resize.newH = canvas.guiHeight();
  return resize;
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
  const double w = std::max(right - left + kMargin, kSmallest);
  const double h = std::max(bottom - top + kMargin, kSmallest);
  const Canvas& canvas = game().canvas();
  const TableMatch* match = TableMatch_get();
  const Rect area = match ? match->tableArea() : Rect{0, 0, canvas.guiWidth(), canvas.guiHeight()};
  const Rect view = Dominoes_camera_frame({(left + right - w) / 2, (top + bottom - h) / 2, w, h}, area,
                                          canvas.guiWidth(), canvas.guiHeight());
  cam_x = view.x;
  cam_y = view.y;
  cam_w = view.w;
  cam_h = view.h;
  if (!framed_) {
    // The opening table has nothing to follow: the view starts where it belongs, so the start marker
    // and the signs placed as the table opens stay where they are first seen.
    framed_ = true;
    ViewScaler_customSafeZone(cam_x, cam_y, cam_w, cam_h);
    moving = false;
    return;
  }
  moving = true;
}

Rect Dominoes_camera_frame(Rect box, Rect area, double guiW, double guiH) {
  if (area.w <= 0 || area.h <= 0) area = {0, 0, guiW, guiH};
  // Room pixels per GUI pixel: the box fills the area in one direction.
  const double r = std::max(box.w / area.w, box.h / area.h);
  const double boxCentreX = box.x + box.w / 2;
  const double boxCentreY = box.y + box.h / 2;
  // The box's centre lands on the area's centre.
  const double viewLeft = boxCentreX - (area.x + area.w / 2) * r;
  const double viewTop = boxCentreY - (area.y + area.h / 2) * r;
  return {viewLeft + guiW * r / 2, viewTop + guiH * r / 2, guiW * r, guiH * r};
}

void Dominoes_camera::step() {
  if (moving) glide();
}

void Dominoes_camera::glide() {
  double x = ViewScaler_getX();
  double y = ViewScaler_getY();
  // The zone asked for last frame, not the view a window of other proportions widened it to, or
  // the glide would never arrive.
  double w = ViewScaler_getAskedWidth();
  double h = ViewScaler_getAskedHeight();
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
  ViewScaler_customSafeZone(x, y, w, h);
}

void Dominoes_camera_fit() {
  Game::current().world().each<Dominoes_camera>([](Dominoes_camera& camera) { camera.raise(Dominoes_camera::kFit); });
}

}  // namespace qv::game
