#pragma once

#include "server/core/json_text.h"
#include "server/scores/score_board.h"

namespace qv::server {

// One row of a ranking as the score service and the operator's `scores` command show it:
// userId, googleId, userName, userCity, userRating (the points), userPlace, userPhotoUrl.
Json scoreRowJson(const ScoreBoard::Row& row);

}  // namespace qv::server
