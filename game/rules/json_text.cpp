#include "game/rules/json_text.h"

#include <cmath>

namespace qv::rules {

namespace {
// The deepest nesting of arrays and objects, stopping early once past the limit.
int nestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > kMaxDocumentDepth) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

Result<nlohmann::json> Json_parse(std::string_view text) {
  if (text.size() > kMaxDocumentBytes) return Error{"the text is larger than " + std::to_string(kMaxDocumentBytes) + " bytes"};
  if (nestingDepth(text) > kMaxDocumentDepth) return Error{"the text nests deeper than " + std::to_string(kMaxDocumentDepth) + " levels"};
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return Error{"the text is not valid JSON"};
  return value;
}

std::string Json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<long long> Json_wholeNumber(const nlohmann::json& value, long long low, long long high) {
  long long n = 0;
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(high)) return std::nullopt;
    n = static_cast<long long>(u);
  } else if (value.is_number_integer()) {
    n = value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(low) || d > static_cast<double>(high)) return std::nullopt;
    n = static_cast<long long>(d);
  } else {
    return std::nullopt;
  }
  if (n < low || n > high) return std::nullopt;
  return n;
}

std::string Text_quoted(std::string_view text) { return "\"" + std::string(text.substr(0, 40)) + "\""; }

const nlohmann::json* Json_member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace qv::rules
