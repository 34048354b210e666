#pragma once
// The one reader of JSON text that comes from outside (files, replies, streams, request
// bodies), for the client and the server alike. It refuses a text that is too large, that nests
// deeper than allowed, or that goes on after its value, so what it returns can be walked by
// recursive code without exhausting the stack.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct JsonLimits {
  static constexpr std::size_t kDefaultMaxBytes = 1024 * 1024;
  static constexpr std::size_t kDefaultMaxDepth = 64;

  std::size_t maxBytes = kDefaultMaxBytes;
  // Arrays and objects open at once: "1" is 0 deep, "[1]" 1, "{"a":[]}" 2.
  std::size_t maxDepth = kDefaultMaxDepth;
};

enum class JsonRefusal {
  None,
  TooLarge,    // more than maxBytes
  TooDeep,     // nests deeper than maxDepth
  NotJson,     // not valid JSON text
  AfterValue,  // a valid value followed by anything but whitespace
};

struct JsonRead {
  std::optional<nlohmann::json> value;  // nullopt when refused
  JsonRefusal refusal = JsonRefusal::None;
  // What was wrong, for a log line ("" when read). It never quotes the text, which may hold a
  // secret.
  std::string why;
};

JsonRead readJson(std::string_view text, JsonLimits limits = {});

}  // namespace qv
