#pragma once

#include <set>
#include <string>
#include <string_view>

#include "game/i18n/translation_file.h"

namespace qv::game {

inline constexpr const char* kLanguageFile = "Translator_ISO_639.dat";
inline constexpr const char* kLanguageAskedFile = "Translator_ask.dat";
inline constexpr const char* kDefaultLanguage = "en";

// Per-game state of the translator.
struct TranslatorService {
  TranslationMap Translator_map;
  std::string Translator_ISO_639 = kDefaultLanguage;
  int Translator_index = 0;
  // Keys looked up but missing, each logged once; they also give Trans a stable text to return.
  std::set<std::string, std::less<>> missing;
};

// "translations/" + code + ".json".
std::string Translator_pathOf(std::string_view code);
// 0, 1, 2 for "en", "es", "ru"; -1 for any other code.
int Translator_indexOf(std::string_view code);

// Once at start, before the first screen: the stored language (English at the first start,
// when the language file is made), or English when the stored one has no translation file.
void Translator_init();
// Replaces the map with the one of a translation file (compiled in, or a file at `path`),
// then updates the index. False (the map left as it was) when it cannot be read or decoded.
bool Translator_load(std::string_view path);
// Stores the code and loads its file; texts follow from the next drawn frame.
void Translator_setlanguage(const std::string& code);
// Reads "selected" from the language file into the code and the index (an unknown code keeps
// the index).
void Translator_updateIndex();

// The text of a key in the current language; a key missing from the map shows as itself.
const std::string& Translator(std::string_view key);
const std::string& Trans(std::string_view key);

int Translator_index();
const std::string& Translator_ISO_639();

}  // namespace qv::game
