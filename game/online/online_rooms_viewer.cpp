/*
 * Draws one viewer's badge straight from its public fields, so a changed field shows at the next
 * draw with no further call.
 */
#include "game/online/online_rooms_viewer.h"

#include <algorithm>

#include "game/ui/fonts.h"

namespace qv::game {

namespace {

const Colour kDisc = Colour::rgb(236, 228, 204);
const Colour kLeftOut = Colour::rgb(120, 120, 120);
const Colour kInk = Colour::rgb(30, 40, 34);
const Colour kAdminGold = Colour::rgb(230, 180, 40);
const Colour kConfirmedGreen = Colour::rgb(40, 170, 70);
const Colour kPresence = Colour::rgb(90, 170, 240);

constexpr std::size_t kShownUidLength = 6;

}  // namespace

void OnlineRooms_viewer::create() { setBox(-kRadius, -kRadius, kRadius, kRadius); }

void OnlineRooms_viewer::draw(Canvas& canvas) {
  // Only the radius follows xscale; line widths, gaps, the green dot's size and the bar's height
  // stay fixed.
  const double r = kRadius * xscale;
  canvas.fillCircle(x, y, r, listed ? kDisc : kLeftOut);
  canvas.outlineCircle(x, y, r, admin ? 6 : 2, admin ? kAdminGold : kInk);
  TextStyle style = normalText(canvas);
  style.colour = kInk;
  // A uid shorter than six characters is drawn whole, and an empty one draws no text.
  canvas.drawText(x, y, uid.substr(0, kShownUidLength), style);
  if (admin) {
    TextStyle mark = normalText(canvas);
    mark.colour = kAdminGold;
    canvas.drawText(x, y - r - 18, "admin", mark);
  }
  if (confirmed) canvas.fillCircle(x + r * 0.7, y - r * 0.7, 14, kConfirmedGreen);
  if (timestamp && timestamp_ref) {
    // Empties as the viewer's latest poll falls behind the newest one.
    const double late = std::clamp(static_cast<double>(*timestamp_ref - *timestamp) / kPresenceLimitMs, 0.0, 1.0);
    // The bar shrinks from the right: 2500 ms behind gives late = 0.25, so 90 of 120 units remain
    // at scale 1. A poll newer than the reference clamps to a full bar.
    const double left = x - r;
    canvas.fillRect(left, y + r + 8, left + 2 * r * (1 - late), y + r + 16, kPresence);
  }
}

}  // namespace qv::game
