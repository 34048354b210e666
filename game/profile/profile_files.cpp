/*
 * Holds the reads and writes of the player's profile and country files, and the rules for values
 * that are missing. No map is kept in memory: a reader loads the file anew, and a change to one
 * key loads the map, sets the key and saves the whole map back. The load and save helpers take the
 * same key from the settings, so what one writes the other can read. The public record's path
 * depends on the signed-in user id.
 */
#include "game/profile/profile_files.h"

#include <array>

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "game/i18n/translator.h"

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

std::optional<KeyValueMap> loadFile(Game& game, const char* name) {
  return loadProtected(game.files(), name, game.setting("file_key"));
}

// The one place that logs a failed write, so callers need only pass the result on.
bool saveFile(Game& game, const char* name, const KeyValueMap& map) {
  if (saveProtected(game.files(), name, map, game.setting("file_key"))) return true;
  logLine("profile", std::string("the file ") + name + " could not be written");
  return false;
}

}  // namespace

std::optional<KeyValueMap> Profile_load(Game& game) { return loadFile(game, profile_files::kProfile); }

bool Profile_exists(Game& game) { return Profile_load(game).has_value(); }

bool Profile_save(Game& game, const KeyValueMap& profile) { return saveFile(game, profile_files::kProfile, profile); }

bool Profile_store(Game& game, const std::string& key, KeyValueMap::Value value) {
  KeyValueMap profile = Profile_load(game).value_or(KeyValueMap{});
  // Unpacks the variant so that set() receives the text or number itself. The value is moved
  // because it is not used again.
  std::visit([&](auto&& v) { profile.set(key, v); }, std::move(value));
  return Profile_save(game, profile);
}

void Profile_createDefault(Game& game) {
  // Looks only at whether the file exists, not whether it can be read, so a damaged file is left
  // in place even though Profile_exists() reports no profile.
  if (game.files().exists(profile_files::kProfile)) return;
  KeyValueMap profile;
  profile.set("photo", std::string(profile_files::kFirstAvatar));
  profile.set("nickname", std::string(profile_files::kDefaultNickname));
  Profile_save(game, profile);
}

std::string Profile_nickname(Game& game) {
  const auto profile = Profile_load(game);
  const std::string nickname = profile ? profile->text("nickname") : "";
  // The translation is only returned, not saved, so it follows a later change of language.
  return nickname.empty() ? Trans(profile_files::kDefaultNickname) : nickname;
}

std::string Profile_shownNickname(const std::string& nickname) {
  // Compares with the untranslated "Anonymous", the form Profile_createDefault() stores.
  return nickname == profile_files::kDefaultNickname ? Trans(profile_files::kDefaultNickname) : nickname;
}

std::string Profile_avatar(Game& game) {
  const auto profile = Profile_load(game);
  const std::string photo = profile ? profile->text("photo") : "";
  // Only the prefix is tested here; whether a picture of that name exists is settled in
  // Profile_avatarPicture().
  return profile_files::isDefaultAvatar(photo) ? photo : profile_files::kFirstAvatar;
}

SpriteId Profile_avatarPicture(const Canvas& canvas, std::string_view name) {
  const SpriteId named = profile_files::isDefaultAvatar(name) ? canvas.findSprite(name) : kNoSprite;
  // Covers two cases: a name without the prefix, which is not looked up at all, and one such as
  // "Spr_profile_99" that has the prefix but no picture.
  return named != kNoSprite ? named : canvas.findSprite(profile_files::kFirstAvatar);
}

int Profile_age(Game& game) {
  const auto profile = Profile_load(game);
  return static_cast<int>(profile ? profile->number("age", profile_files::kDefaultAge) : profile_files::kDefaultAge);
}

// With no readable profile the age is 15, so an unknown player counts as a minor.
bool Profile_isMinor(Game& game) { return Profile_age(game) < profile_files::kAdultAge; }

bool Profile_settingsDone(Game& game) {
  const auto profile = Profile_load(game);
  if (!profile) return false;
  for (const SettingDefault& d : kSettingDefaults)
    if (!profile->has(d.key)) return false;
  return true;
}

void Profile_addSettingsDefaults(Game& game) {
  KeyValueMap profile = Profile_load(game).value_or(KeyValueMap{});
  // Only absent keys are filled in: a profile with an age of 40 keeps it and gains the other
  // three. Running this twice therefore changes nothing more.
  for (const SettingDefault& d : kSettingDefaults)
    if (!profile.has(d.key)) profile.set(d.key, d.value);
  Profile_save(game, profile);
}

std::optional<std::string> Profile_country(Game& game) {
  const auto geo = loadFile(game, profile_files::kGeo);
  if (!geo || !geo->has("country")) return std::nullopt;
  return geo->text("country");
}

bool Profile_storeCountry(Game& game, const std::string& code) {
  // Starts from an empty map, so each save replaces the whole country file.
  KeyValueMap geo;
  geo.set("country", code);
  return saveFile(game, profile_files::kGeo, geo);
}

std::string Profile_recordPath(Game& game) {
  const std::string& uid = game.service<AuthClient>().userId();
  return uid.empty() ? "" : profile_files::kUsersNode + uid;
}

RequestId Profile_publishNickname(Game& game) {
  const std::string record = Profile_recordPath(game);
  if (record.empty()) {
    logLine("profile", "the nickname cannot be published before the sign-in");
    return kNoRequest;
  }
  DatabaseClient& db = game.service<DatabaseClient>();
  // A profile without a nickname publishes the translated default, while a stored "Anonymous" goes
  // out as it stands.
  return db.write(db.mainInstance(), record + "/nickname", Profile_nickname(game));
}

}  // namespace qv::game
