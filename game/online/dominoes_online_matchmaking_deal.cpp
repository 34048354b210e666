/*
 * Turns the room's match settings and seat order into the first game-state document. The rule set
 * is read leniently, with Draw as the fallback, while a failed deal or an unusable document comes
 * back as an error for the caller to handle.
 */
#include "game/online/dominoes_online_matchmaking_deal.h"

#include "game/online/server_value.h"
#include "game/rules/document.h"

namespace qv::game {

rules::Rules lobbyRoomRules(const nlohmann::json& matchInitData) {
  if (!matchInitData.is_object()) return rules::Rules::Draw;
  const auto it = matchInitData.find("rules");
  if (it == matchInitData.end() || !it->is_number_integer()) return rules::Rules::Draw;
  // Read as a wide integer so that the range test sees large numbers before the cast: 2 passes,
  // while 3, -1, 1.0 and "2" all end as Draw.
  const auto n = it->get<long long>();
  if (n < 0 || n > 2) return rules::Rules::Draw;
  return static_cast<rules::Rules>(n);
}

rules::Result<nlohmann::json> Dominoes_Online_Matchmaking_firstDocument(const nlohmann::json& matchInitData,
                                                                        const std::vector<std::string>& seats,
                                                                        rules::RandomSource& random) {
  const auto text = rules::Dominoes_init(lobbyRoomRules(matchInitData), seats, random);
  if (!text) return rules::Error{text.error()};
  // With exceptions turned off, malformed text gives a discarded value, which the object test
  // below turns into an error.
  nlohmann::json document = nlohmann::json::parse(text.value(), nullptr, false);
  if (!document.is_object()) return rules::Error{"the deal is not a document"};
  // Set after parsing, so it replaces any timestamp the deal already had.
  document["timestamp"] = Firebase_DataBase_ServerValue_TIMESTAMP();
  return document;
}

}  // namespace qv::game
