#pragma once

#include <vector>

#include "engine/gfx/canvas.h"

namespace qv::game {

struct CircleCurve {
  double x = 0;
  double y = 0;
  double radius = 0;
  int segments = 24;     // raised to at least 3
  double startAngle = 0;  // degrees, counterclockwise, 0 pointing right
  double arcAngle = 360;
  double width = 1;
  bool band = true;  // a band between two radii; otherwise a sector from the centre
};

// The corners of the band (a triangle strip) or the sector (a triangle fan), into `out`.
void circleCurveVertices(const CircleCurve& curve, qv::Colour colour, double alpha,
                         std::vector<qv::Vertex>& out);

// Draws a band or a sector of a ring, for progress rings.
void draw_circle_curve(qv::Canvas& canvas, const CircleCurve& curve,
                       qv::Colour colour = qv::colours::white, double alpha = 1);

}  // namespace qv::game
