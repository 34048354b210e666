/*
 * Reads the player's age from the protected profile file and falls back to kLobbyUnknownAge.
 */
#include "game/online/online_matchmaking_profile_age.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "game/online/online_matchmaking_rules.h"
#include "game/profile/profile_file.h"

namespace qv::game {

int OnlineMatchmaking_localAge(Game& game) {
  const auto profile = loadProtected(game.files(), kProfileFile, game.setting("file_key"));
  if (!profile) return kLobbyUnknownAge;
  const double age = profile->number("age", kLobbyUnknownAge);
  // Converting NaN or infinity to int is undefined, hence the test; a fraction is cut, so 17.9
  // gives 17.
  return std::isfinite(age) ? static_cast<int>(age) : kLobbyUnknownAge;
}

}  // namespace qv::game
