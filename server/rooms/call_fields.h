#pragma once

#include "server/core/json_text.h"

#include <optional>
#include <string>

namespace qv::server {

// The text under `key` of a call body, or null when absent or not a text.
inline const std::string* textField(const Json& body, const char* key) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// 0 or 1 given as a number or a boolean.
inline std::optional<int> flagField(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end()) return std::nullopt;
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  if (it->is_number_integer() && (it->get<int>() == 0 || it->get<int>() == 1)) {
    return it->get<int>();
  }
  return std::nullopt;
}

}  // namespace qv::server
