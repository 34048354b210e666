/*
 * Draws the time left in a turn as a shrinking picture or a plain rectangle. Both take their
 * length from the same share and draw nothing once the limit is reached.
 */
#include "game/online/game_time_bars.h"

#include <algorithm>

namespace qv::game {

namespace {

constexpr double kRectangleHalfHeight = 5;

}  // namespace

double timeLeftShare(double limit, double value) {
  // Tested first to avoid dividing by zero. Otherwise a limit of 15000 and a value of 3750 give
  // 0.75, and a negative value is held at 1.
  if (limit <= 0) return 0;
  return std::clamp((limit - value) / limit, 0.0, 1.0);
}

void onlineRoom_draw_bar_timestamp(Canvas& canvas, double x, double y, double limit, double value, int direction,
                                   double scale, std::string_view image) {
  if (value >= limit) return;
  const SpriteId bar = canvas.findSprite(image);
  const SpriteInfo* info = canvas.spriteInfo(bar);
  if (!info) return;
  // The picture is cut, not squeezed: 200 pixels at 0.75 show their first 150.
  const double width = info->width * timeLeftShare(limit, value);
  // Direction 0 mirrors the bar.
  const double xscale = direction == 0 ? -scale : scale;
  canvas.drawSpritePart(bar, 0, 0, 0, width, info->height, x, y, xscale, scale);
}

void OnlineRooms_draw_rectangle_timestamp(Canvas& canvas, double x, double y, double width, double limit,
                                          double value) {
  if (value >= limit) return;
  canvas.fillRect(x, y - kRectangleHalfHeight, x + width * timeLeftShare(limit, value), y + kRectangleHalfHeight,
                  colours::white);
}

}  // namespace qv::game
