#pragma once

#include <optional>
#include <string>

#include "engine/io/protected_file.h"

namespace qv {
class Game;
}

namespace qv::game {

// The profile file ("myProfile.data") as the section reads and changes it; nullopt when it is
// missing or does not pass its check.
std::optional<qv::KeyValueMap> ProfileSection_load(qv::Game& game);
// Saves the whole map; false (with a log line) when it could not be written.
bool ProfileSection_save(qv::Game& game, const qv::KeyValueMap& profile);
// Sets one key and keeps the others; an unreadable file starts from an empty map.
bool ProfileSection_store(qv::Game& game, const std::string& key, qv::KeyValueMap::Value value);

// The nickname the file holds, or the translation of "Anonymous" without one.
std::string ProfileSection_nickname(qv::Game& game);
// The age the file holds, or 15 when it cannot be read.
int ProfileSection_age(qv::Game& game);

// Whether the settings pop-up has been through: every one of its keys is in the file.
bool ProfileSection_settingsDone(qv::Game& game);
// Adds the settings keys that are missing with their first values and saves the file.
void ProfileSection_addSettingsDefaults(qv::Game& game);

}  // namespace qv::game
