/*
 * Parses the text, finds one key in its top-level object and moves the value out, since the parsed
 * document is dropped on return anyway.
 */
#include "game/ui/json_value.h"

#include "engine/net/json_reader.h"

namespace qv::game {

std::optional<nlohmann::json> JSON_getValue(std::string_view json, const std::string& key) {
  auto doc = readJson(json).value;
  if (!doc || !doc->is_object()) return std::nullopt;
  auto it = doc->find(key);
  if (it == doc->end()) return std::nullopt;
  return std::move(*it);
}

}  // namespace qv::game
