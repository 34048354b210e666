#pragma once
// The time bars of an online game: how much of a limit in milliseconds is left, drawn by the
// callers (turn clocks, presence bars). Nothing is drawn when the value is at or above the limit.

#include <string_view>

#include "engine/gfx/canvas.h"

namespace qv::game {

// The share of `limit` left at `value`, 0 to 1.
double timeLeftShare(double limit, double value);

// The left part of `image` (default the time bar), of its full height and of its width times
// the share left, its top-left corner at (x, y), at `scale`; mirrored left-right for direction 0.
void onlineRoom_draw_bar_timestamp(qv::Canvas& canvas, double x, double y, double limit, double value,
                                   int direction = 1, double scale = 1, std::string_view image = "Spr_time_bar");

// A filled rectangle from (x, y - 5) to (x + width times the share left, y + 5).
void OnlineRooms_draw_rectangle_timestamp(qv::Canvas& canvas, double x, double y, double width, double limit,
                                          double value);

}  // namespace qv::game
