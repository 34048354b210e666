/*
 * Reads and changes the protected profile file. Nothing is cached: each call loads the file
 * afresh, and a change is a load, an edit of the map and a save of the whole map. A map kept
 * across another store would therefore undo that store when saved. One table of settings keys
 * serves both the test for finished settings and the filling in of defaults, so a key added there
 * affects both.
 */
#include "game/profile/profile_section_files.h"

#include <array>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/table/profile_files.h"

namespace qv::game {
namespace {

struct SettingDefault {
  const char* key;
  double value;
};

// "notifications", "sound" and "chat" are only kept; together with "age" they mark the
// settings as done.
constexpr std::array<SettingDefault, 4> kSettingDefaults{{
    {"age", profile_files::kDefaultAge},
    {"notifications", 1},
    {"sound", 1},
    {"chat", 0},
}};

}  // namespace

std::optional<KeyValueMap> ProfileSection_load(Game& game) {
  return loadProtected(game.files(), profile_files::kProfile, game.setting("file_key"));
}

bool ProfileSection_save(Game& game, const KeyValueMap& profile) {
  if (saveProtected(game.files(), profile_files::kProfile, profile, game.setting("file_key"))) return true;
  logLine("profile", std::string("the profile file ") + profile_files::kProfile + " could not be written");
  return false;
}

bool ProfileSection_store(Game& game, const std::string& key, KeyValueMap::Value value) {
  KeyValueMap profile = ProfileSection_load(game).value_or(KeyValueMap{});
  // Unpacks the variant so that set() receives the concrete type it holds.
  std::visit([&](auto&& v) { profile.set(key, v); }, std::move(value));
  return ProfileSection_save(game, profile);
}

std::string ProfileSection_nickname(Game& game) {
  const auto profile = ProfileSection_load(game);
  if (profile && profile->has("nickname")) return profile->text("nickname", Trans("Anonymous"));
  return Trans("Anonymous");
}

int ProfileSection_age(Game& game) {
  const auto profile = ProfileSection_load(game);
  if (!profile) return profile_files::kDefaultAge;
  // The cast drops any fraction: a stored 15.9 gives 15.
  return static_cast<int>(profile->number("age", profile_files::kDefaultAge));
}

bool ProfileSection_settingsDone(Game& game) {
  const auto profile = ProfileSection_load(game);
  if (!profile) return false;
  // A single missing key is enough for false, so a file with just a nickname and a photo counts as
  // not done.
  for (const SettingDefault& d : kSettingDefaults)
    if (!profile->has(d.key)) return false;
  return true;
}

void ProfileSection_addSettingsDefaults(Game& game) {
  KeyValueMap profile = ProfileSection_load(game).value_or(KeyValueMap{});
  // Keys already present keep their values: with only "age" at 30 in the file, the other three are
  // added and the age stays 30.
  for (const SettingDefault& d : kSettingDefaults)
    if (!profile.has(d.key)) profile.set(d.key, d.value);
  ProfileSection_save(game, profile);
}

}  // namespace qv::game
