#include "game/ui/json_value.h"

namespace qv::game {

std::optional<nlohmann::json> JSON_getValue(std::string_view json, const std::string& key) {
  auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return std::nullopt;
  auto it = doc.find(key);
  if (it == doc.end()) return std::nullopt;
  return *it;
}

}  // namespace qv::game
