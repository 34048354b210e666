#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// Conversions between the GUI layer and room coordinates through the current view.
double X_fromGUI(double guiX);
double Y_fromGUI(double guiY);
double X_toGUI(double roomX);
double Y_toGUI(double roomY);

// The first finger (or the mouse) on the GUI layer.
double mouse_gui_x();
double mouse_gui_y();

// The finger went down this frame inside the entity's bounding box, taken in GUI coordinates.
bool isPressed_gui(const qv::Entity& self);
// The finger went down this frame less than `radius` from (x, y) on the GUI layer.
bool isPressedNear_gui(double x, double y, double radius);
// The same in room coordinates.
bool isPressedNear_room(double x, double y, double radius);

}  // namespace qv::game
