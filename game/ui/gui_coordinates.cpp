#include "game/ui/gui_coordinates.h"

#include <cmath>

#include "engine/core/game.h"

namespace qv::game {
namespace {

const Canvas& canvas() { return Game::current().canvas(); }
const Input::Pointer& pointer() { return Game::current().input().pointer(); }

}  // namespace

double X_fromGUI(double guiX) {
  const Rect& v = canvas().view();
  return v.x + guiX / canvas().guiWidth() * v.w;
}

double Y_fromGUI(double guiY) {
  const Rect& v = canvas().view();
  return v.y + guiY / canvas().guiHeight() * v.h;
}

double X_toGUI(double roomX) {
  const Rect& v = canvas().view();
  return (roomX - v.x) / v.w * canvas().guiWidth();
}

double Y_toGUI(double roomY) {
  const Rect& v = canvas().view();
  return (roomY - v.y) / v.h * canvas().guiHeight();
}

double mouse_gui_x() { return pointer().guiX; }
double mouse_gui_y() { return pointer().guiY; }

bool isPressed_gui(const Entity& self) {
  const Input::Pointer& p = pointer();
  return p.pressed && self.containsPoint(p.guiX, p.guiY);
}

bool isPressedNear_gui(double x, double y, double radius) {
  const Input::Pointer& p = pointer();
  return p.pressed && std::hypot(p.guiX - x, p.guiY - y) < radius;
}

bool isPressedNear_room(double x, double y, double radius) {
  const Input::Pointer& p = pointer();
  return p.pressed && std::hypot(p.roomX - x, p.roomY - y) < radius;
}

}  // namespace qv::game
