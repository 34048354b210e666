/*
 * Builds the settings in layers, each overriding the one before: built-in defaults, the data
 * folder's file, the server flag. The defaults also act as the schema, since a file key is taken
 * only if it matches one of them in name and type.
 */
#include "game/settings.h"

#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/net/json_reader.h"

namespace qv::game {

extern const char* const kDefaultSettingsText;

namespace {

nlohmann::json readDefaults() {
  JsonRead read = readJson(kDefaultSettingsText, kSettingsLimits);
  if (read.value && read.value->is_object()) return std::move(*read.value);
  logLine("settings", "the built-in defaults are not a JSON object (" + read.why + "); none are set");
  return nlohmann::json::object();
}

}  // namespace

const nlohmann::json& defaultSettings() {
  static const nlohmann::json defaults = readDefaults();
  return defaults;
}

nlohmann::json loadSettings(const std::filesystem::path& dataDir, const std::string& serverFlag) {
  nlohmann::json settings = defaultSettings();
  std::ifstream in(dataDir / "settings.json");
  // A file that can't be opened is no error: the defaults stand and nothing is logged.
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    JsonRead read = readJson(text.str(), kSettingsLimits);
    if (!read.value || !read.value->is_object()) {
      const std::string why = read.value ? "not a JSON object" : read.why;
      logLine("settings", "settings.json in the data folder is " + why + "; using the defaults");
    } else {
      for (auto& [key, value] : read.value->items()) {
        auto known = settings.find(key);
        // The JSON library types unsigned, signed and floating numbers apart, so a default held as
        // unsigned refuses -1 or 1.5.
        if (known == settings.end() || known->type() != value.type()) {
          logLine("settings", "settings.json: ignoring unknown or mistyped key '" + key + "'");
          continue;
        }
        *known = value;
      }
    }
  }
  if (!serverFlag.empty()) settings["server"] = serverFlag;
  return settings;
}

}  // namespace qv::game
