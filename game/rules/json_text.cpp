#include "game/rules/json_text.h"

#include <cmath>

namespace qv::rules {

// The rules core keeps this reader of its own rather than calling engine/net's readJson: it may
// depend on nothing but the standard library and nlohmann/json, so that every rule builds and
// runs without the engine. Both hold the same line: the size first, the depth counted on what
// the parser really reads, and nothing after the value.
Result<nlohmann::json> Json_parse(std::string_view text) {
  if (text.size() > kMaxDocumentBytes) return Error{"the text is larger than " + std::to_string(kMaxDocumentBytes) + " bytes"};
  // The parser takes a NUL byte for the end of the text and would leave what follows unread; no
  // JSON text holds one (inside a string it must be escaped).
  if (text.find('\0') != std::string_view::npos) return Error{"the text holds a NUL byte"};
  bool tooDeep = false;
  // `depth` counts the arrays and objects already open; once one opens too deep, everything
  // after it is discarded and the text refused.
  const auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= kMaxDocumentDepth) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), limitDepth, false);
  if (tooDeep) return Error{"the text nests deeper than " + std::to_string(kMaxDocumentDepth) + " levels"};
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
