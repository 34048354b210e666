#pragma once

#include <optional>
#include <string_view>

namespace qv::game {

// The pure arithmetic of the view scaler: how big the view is for a sizing mode and a display
// proportion, and where its corner lies from the anchor for an alignment.
struct ViewSize {
  double width = 0;
  double height = 0;
};

struct ViewSizingInput {
  std::string_view mode;  // "safeZone", "roomW", "customW", "roomH", "customH"
  double safeW = 0;       // the rectangle that must stay visible ("safeZone")
  double safeH = 0;
  double fixedValue = 0;  // the fixed width or height ("customW", "customH")
  double roomW = 0;
  double roomH = 0;
  double proportion = 1;  // display width / height
};

// nullopt for an unknown mode or a degenerate proportion.
std::optional<ViewSize> viewSizeFor(const ViewSizingInput& in);

struct ViewOffset {
  double x = 0;
  double y = 0;
};

// alignH: 0 left, 1 centre, 2 right; alignV: 0 top, 1 middle, 2 bottom.
ViewOffset viewOffsetFor(int alignH, int alignV, double width, double height);

// A GUI layer taken from one size to another (the window changed its proportions) and where a
// point placed on the old layer goes on the new one.
struct GuiResize {
  double oldW = 0;
  double oldH = 0;
  double newW = 0;
  double newH = 0;

  bool changed() const { return oldW != newW || oldH != newH; }
  // A point placed from the layer's centre (pop-ups, centre signs) keeps its offset from it.
  double centredX(double x) const { return x + (newW - oldW) / 2; }
  double centredY(double y) const { return y + (newH - oldH) / 2; }
  // A point placed from the nearer edge (seats, their signs) keeps its distance from that edge.
  double edgeX(double x) const { return x < oldW / 2 ? x : x + newW - oldW; }
  double edgeY(double y) const { return y < oldH / 2 ? y : y + newH - oldH; }
};

}  // namespace qv::game
