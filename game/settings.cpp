#include "game/settings.h"

#include <fstream>
#include <sstream>

#include "engine/base/log.h"

namespace qv::game {

extern const char* const kDefaultSettingsText;

const nlohmann::json& defaultSettings() {
  static const nlohmann::json defaults = nlohmann::json::parse(kDefaultSettingsText);
  return defaults;
}

nlohmann::json loadSettings(const std::filesystem::path& dataDir, const std::string& serverFlag) {
  nlohmann::json settings = defaultSettings();
  std::ifstream in(dataDir / "settings.json");
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json local = nlohmann::json::parse(text.str(), nullptr, false);
    if (!local.is_object()) {
      logLine("settings", "settings.json in the data folder is not a JSON object; using the defaults");
    } else {
      for (auto& [key, value] : local.items()) {
        auto known = settings.find(key);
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
