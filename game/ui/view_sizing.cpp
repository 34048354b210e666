/*
 * Turns a sizing mode and a display proportion into a view width and height, and an alignment into
 * the offset of the view's corner; both are pure functions that keep no state.
 */
#include "game/ui/view_sizing.h"

namespace qv::game {

std::optional<ViewSize> viewSizeFor(const ViewSizingInput& in) {
  const double k = in.proportion;
  // The negated comparison also refuses NaN, which a plain k <= 0 would let through.
  if (!(k > 0)) return std::nullopt;
  if (in.mode == "safeZone") {
    // A 400 by 300 rectangle has the ratio 1.33; with k = 2 the height stays 300 and the width
    // grows to 600.
    if (!(in.safeH > 0) || !(in.safeW > 0)) return std::nullopt;
    // Grow the safe rectangle in one direction only, so all of it stays in sight.
    if (in.safeW / in.safeH <= k) return ViewSize{in.safeH * k, in.safeH};
    return ViewSize{in.safeW, in.safeW / k};
  }
  if (in.mode == "roomW") return ViewSize{in.roomW, in.roomW / k};
  if (in.mode == "customW") return ViewSize{in.fixedValue, in.fixedValue / k};
  if (in.mode == "roomH") return ViewSize{in.roomH * k, in.roomH};
  if (in.mode == "customH") return ViewSize{in.fixedValue * k, in.fixedValue};
  return std::nullopt;
}

ViewOffset viewOffsetFor(int alignH, int alignV, double width, double height) {
  auto share = [](int align) { return align == 1 ? 0.5 : align == 2 ? 1.0 : 0.0; };
  return {-width * share(alignH), -height * share(alignV)};
}

}  // namespace qv::game
