#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv::game {

using TranslationMap = std::map<std::string, std::string, std::less<>>;

// The text of a translation file as it is decoded: lines holding "//" anywhere are dropped,
// the others are joined with no separator, and reading stops after the first line that is
// exactly "}" (a trailing carriage return is not part of a line).
std::string Translator_joinLines(std::string_view fileText);

// The key-to-text map of a translation file; nullopt when the joined text is not a JSON
// object. Values that are not texts are skipped.
std::optional<TranslationMap> Translator_parse(std::string_view fileText);

// The translation files compiled into the program, by their path ("translations/en.json");
// nullopt for any other path.
std::optional<std::string_view> embeddedTranslation(std::string_view path);

}  // namespace qv::game
