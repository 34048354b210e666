/*
 * Holds the texts of the current game's language and remembers the chosen code in a protected
 * file. A switch writes the code to that file, loads the matching texts into the map, and then
 * reads the code back from the file to set the code and index. The file is therefore the source of
 * the current code, and it must be written before a load. Lookups read the map and fall back to
 * the key itself.
 */
#include "game/i18n/translator.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"

namespace qv::game {
namespace {

constexpr const char* kSelectedKey = "selected";

// Follows the current game, so two games in one process have separate maps, codes and missing
// keys.
TranslatorService& state() { return Game::current().service<TranslatorService>(); }

std::string fileKey() { return Game::current().setting("file_key"); }

std::optional<KeyValueMap> readLanguageFile() {
  return loadProtected(Game::current().files(), kLanguageFile, fileKey());
}

void writeLanguageFile(const std::string& code) {
  KeyValueMap map;
  map.set(kSelectedKey, code);
  if (!saveProtected(Game::current().files(), kLanguageFile, map, fileKey()))
    logLine("i18n", "could not store the chosen language");
}

std::optional<std::string> translationText(std::string_view path) {
  // A compiled-in text wins over a file on disk with the same path.
  if (auto embedded = embeddedTranslation(path)) return std::string(*embedded);
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), error)) return std::nullopt;
  std::ifstream in{std::filesystem::path(path), std::ios::binary};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return std::nullopt;
  return text;
}

bool hasTranslation(std::string_view code) {
  std::string path = Translator_pathOf(code);
  std::error_code error;
  return embeddedTranslation(path) || std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string Translator_pathOf(std::string_view code) {
  return "translations/" + std::string(code) + ".json";
}

int Translator_indexOf(std::string_view code) {
  if (code == "en") return 0;
  if (code == "es") return 1;
  if (code == "ru") return 2;
  return -1;
}

void Translator_init() {
  std::string code = kDefaultLanguage;
  if (auto stored = readLanguageFile()) {
    code = stored->text(kSelectedKey, kDefaultLanguage);
  } else {
    writeLanguageFile(code);
  }
  if (!hasTranslation(code)) {
    logLine("i18n", "no translation file for the stored language '" + code + "'; using English");
    code = kDefaultLanguage;
    writeLanguageFile(code);
  }
  if (!Translator_load(Translator_pathOf(code))) {
    logLine("i18n", "the translation could not be loaded; texts show their keys");
    // A failed load returns before its own update, so the code and index are taken from the stored
    // file here.
    Translator_updateIndex();
  }
}

bool Translator_load(std::string_view path) {
  auto text = translationText(path);
  if (!text) {
    logLine("i18n", "no translation file " + std::string(path));
    return false;
  }
  auto map = Translator_parse(*text);
  if (!map) {
    logLine("i18n", "translation file " + std::string(path) + " is not a JSON object");
    return false;
  }
  // Reached only after the parse has succeeded, so a failed load leaves the earlier texts in
  // place.
  TranslatorService& s = state();
  s.Translator_map = std::move(*map);
  Translator_updateIndex();
  return true;
}

void Translator_setlanguage(const std::string& code) {
  if (!hasTranslation(code)) {
    logLine("i18n", "no translation file for '" + code + "'; the language stays");
    return;
  }
  // Stored first because the load ends by reading the code back from this file; the other way
  // round, new texts would stand beside the old code.
  writeLanguageFile(code);
  Translator_load(Translator_pathOf(code));
}

void Translator_updateIndex() {
  auto stored = readLanguageFile();
  if (!stored) return;
  TranslatorService& s = state();
  s.Translator_ISO_639 = stored->text(kSelectedKey, s.Translator_ISO_639);
  int index = Translator_indexOf(s.Translator_ISO_639);
  // For "de" the index would be -1, so the earlier one stays.
  if (index >= 0) s.Translator_index = index;
}

const std::string& Translator(std::string_view key) {
  TranslatorService& s = state();
  auto found = s.Translator_map.find(key);
  // The reference points into the map, which the next successful load replaces; copy the text to
  // keep it across a language switch.
  if (found != s.Translator_map.end()) return found->second;
  auto known = s.missing.find(key);
  if (known != s.missing.end()) return *known;
  logLine("i18n", "no translation for the key '" + std::string(key) + "'");
  // Elements of a set do not move, so this reference outlasts later insertions.
  return *s.missing.emplace(key).first;
}

const std::string& Trans(std::string_view key) { return Translator(key); }

int Translator_index() { return state().Translator_index; }
const std::string& Translator_ISO_639() { return state().Translator_ISO_639; }

}  // namespace qv::game
