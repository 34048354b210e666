#include "engine/net/listened_value.h"

#include "engine/net/db_wire.h"

namespace qv {

void ListenedValue::put(std::string_view path, const nlohmann::json& data) {
  setStored(stored_, splitDbPath(path), toStoredForm(data));
}

bool ListenedValue::patch(std::string_view path, const nlohmann::json& data) {
  if (!data.is_object()) return false;
  const auto base = splitDbPath(path);
  for (const auto& [key, value] : data.items()) {
    auto keys = base;
    for (auto& below : splitDbPath(key)) keys.push_back(std::move(below));
    setStored(stored_, keys, toStoredForm(value));
  }
  return true;
}

nlohmann::json ListenedValue::wire() const { return toWireForm(stored_); }

}  // namespace qv
