#include "game/ui/gui_coordinates.h"

#include <cmath>

#include "engine/core/game.h"

namespace qv::game {
namespace {

const Canvas& canvas() { return Game::current().canvas(); }
const Input::Pointer& pointer() { return Game::current().input().pointer(); }

}  // namespace

// Through the window, so that a GUI layer fitted into a window of other proportions still
// meets the room where it is drawn.
double X_fromGUI(double guiX) { return canvas().windowToRoomX(canvas().guiToWindowX(guiX)); }
double Y_fromGUI(double guiY) { return canvas().windowToRoomY(canvas().guiToWindowY(guiY)); }
double X_toGUI(double roomX) { return canvas().windowToGuiX(canvas().roomToWindowX(roomX)); }
double Y_toGUI(double roomY) { return canvas().windowToGuiY(canvas().roomToWindowY(roomY)); }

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
