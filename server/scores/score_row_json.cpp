/*
 * Flattens a ranking row into one JSON object; the profile fields are read through row.user, which
 * must not be null.
 */
#include "server/scores/score_row_json.h"

namespace qv::server {

Json scoreRowJson(const ScoreBoard::Row& row) {
  return {{"userId", row.user->userId},         {"googleId", row.user->googleId},
          {"userName", row.user->userName},     {"userCity", row.user->userCity},
          {"userRating", row.points},           {"userPlace", row.place},
          {"userPhotoUrl", row.user->userPhotoUrl}};
}

}  // namespace qv::server
