#include "engine/net/listened_value.h"

#include <utility>
#include <vector>

#include "engine/net/db_wire.h"

namespace qv {

// Paths are bounded so that the stored value, and every walk over it, stays as shallow as
// what the database itself holds.
bool ListenedValue::put(std::string_view path, const nlohmann::json& data) {
  const auto keys = splitDbPath(path);
  if (keys.size() > kMaxDbDepth) return false;
  setStored(stored_, keys, toStoredForm(data));
  return true;
}

bool ListenedValue::patch(std::string_view path, const nlohmann::json& data) {
  if (!data.is_object()) return false;
  const auto base = splitDbPath(path);
  std::vector<std::pair<std::vector<std::string>, const nlohmann::json*>> changes;
  for (const auto& [key, value] : data.items()) {
    auto keys = base;
    for (auto& below : splitDbPath(key)) keys.push_back(std::move(below));
    if (keys.size() > kMaxDbDepth) return false;
    changes.emplace_back(std::move(keys), &value);
  }
  for (const auto& [keys, value] : changes) setStored(stored_, keys, toStoredForm(*value));
  return true;
}

nlohmann::json ListenedValue::wire() const { return toWireForm(stored_); }

}  // namespace qv
