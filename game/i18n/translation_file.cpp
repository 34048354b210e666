/*
 * Turns the text of a translation file into a key-to-text map: the lines are filtered and joined,
 * the result is read as JSON within limits of size and depth, and its string values are kept.
 */
#include "game/i18n/translation_file.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/net/json_reader.h"

namespace qv::game {

std::string Translator_joinLines(std::string_view fileText) {
  std::string joined;
  joined.reserve(fileText.size());
  std::size_t start = 0;
  while (start < fileText.size()) {
    std::size_t end = fileText.find('\n', start);
    if (end == std::string_view::npos) end = fileText.size();
    std::string_view line = fileText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Moved on before the comment check, so that a dropped line is not read again without end.
    start = end + 1;
    if (line.find("//") != std::string_view::npos) continue;
    joined += line;
    // Compared after the line is added, so the closing brace is part of the joined text.
    if (line == "}") break;
  }
  return joined;
}

std::optional<TranslationMap> Translator_parse(std::string_view fileText) {
  // One level of texts; a deeper value is skipped below rather than refusing the whole file.
  auto doc = readJson(Translator_joinLines(fileText), {.maxBytes = 256 * 1024, .maxDepth = 8}).value;
  if (!doc || !doc->is_object()) return std::nullopt;
  TranslationMap map;
  for (const auto& [key, value] : doc->items()) {
    if (value.is_string()) {
      map.emplace(key, value.get<std::string>());
    } else {
      logLine("i18n", "translation '" + key + "' is not a text; skipped");
    }
  }
  return map;
}

}  // namespace qv::game
