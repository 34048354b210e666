#include "server/rooms/game_turns.h"

#include <algorithm>
#include <charconv>

namespace quorvel::server {

std::vector<std::string> gameOrder(const Json& node) {
  std::vector<std::pair<long, std::string>> seats;
  const auto data = node.find("data");
  if (data == node.end() || !data->is_object()) return {};
  const auto order = data->find("order");
  if (order == data->end() || !order->is_object()) return {};
  for (const auto& [key, uid] : order->items()) {
    long index = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (ec != std::errc() || end != key.data() + key.size() || !uid.is_string()) continue;
    seats.emplace_back(index, uid.get<std::string>());
  }
  std::sort(seats.begin(), seats.end());
  std::vector<std::string> out;
  for (auto& [i, uid] : seats) out.push_back(std::move(uid));
  return out;
}

std::string nextTurn(const std::vector<std::string>& order, const Json& players,
                     const std::string& holder) {
  const auto n = static_cast<long>(order.size());
  const auto at = std::find(order.begin(), order.end(), holder);
  const long from = at == order.end() ? -1 : static_cast<long>(at - order.begin());
  for (long step = 1; step <= n; ++step) {
    const std::string& candidate = order[static_cast<std::size_t>(((from + step) % n + n) % n)];
    if (players.is_object() && players.contains(candidate)) return candidate;
  }
  return holder;
}

}  // namespace quorvel::server
