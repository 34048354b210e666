/*
 * Finds who plays next by walking the seats once around, skipping those without a player.
 */
#include "server/rooms/game_turns.h"

#include <algorithm>

namespace qv::server {

std::string nextTurn(const std::vector<std::string>& order, const Json& players,
                     const std::string& holder) {
  const auto n = static_cast<long>(order.size());
  const auto at = std::find(order.begin(), order.end(), holder);
  // Starting at -1 makes step 1 land on seat 0. With three seats and the holder in seat 2, the
  // steps try 0, 1 and then 2, the holder's own.
  const long from = at == order.end() ? -1 : static_cast<long>(at - order.begin());
  for (long step = 1; step <= n; ++step) {
    const std::string& candidate = order[static_cast<std::size_t>(((from + step) % n + n) % n)];
    if (players.is_object() && players.contains(candidate)) return candidate;
  }
  return holder;
}

}  // namespace qv::server
