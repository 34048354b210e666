#pragma once
// The player profile's local files, their defaults and their readers, in one place for every
// folder that reads them: the start-up and the first run, the profile section that writes them,
// the table's seats and badges, online play and the leaderboard.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/async_event.h"
#include "engine/gfx/canvas.h"
#include "engine/io/protected_file.h"

namespace qv {
class Game;
}

namespace qv::game {
namespace profile_files {

// Protected map: "nickname", "photo", "age", "notifications", "sound", "chat".
inline constexpr const char* kProfile = "myProfile.data";
// Protected map: "country".
inline constexpr const char* kGeo = "GeoFile.dat";
// The player's own picture; while it exists it is shown instead of a default avatar.
inline constexpr const char* kOwnPicture = "my_pic.png";
// The picked picture saved once more, for the upload.
inline constexpr const char* kUploadPicture = "galleryAux.png";

// The nickname a new profile starts with; it reads in the player's language wherever it shows.
inline constexpr const char* kDefaultNickname = "Anonymous";
inline constexpr const char* kDefaultAvatarPrefix = "Spr_profile_";
inline constexpr const char* kFirstAvatar = "Spr_profile_1";
inline constexpr int kAvatarCount = 4;

inline constexpr int kDefaultAge = 15;
inline constexpr int kAdultAge = 18;

// The database node of a player's public record.
inline constexpr const char* kUsersNode = "Users/";

// Whether a record's "photo" names a built-in avatar rather than an uploaded picture.
inline bool isDefaultAvatar(std::string_view photo) { return photo.starts_with(kDefaultAvatarPrefix); }

}  // namespace profile_files

// The profile file; nullopt when it is missing or does not pass its check.
std::optional<qv::KeyValueMap> Profile_load(qv::Game& game);
// Whether the profile file is there and intact: it decides between the main menu and the first run.
bool Profile_exists(qv::Game& game);
// Saves the whole map; false (with a log line) when it could not be written.
bool Profile_save(qv::Game& game, const qv::KeyValueMap& profile);
// Sets one key and keeps the others; an unreadable file starts from an empty map.
bool Profile_store(qv::Game& game, const std::string& key, qv::KeyValueMap::Value value);
// Makes the file with the default nickname and avatar unless it exists.
void Profile_createDefault(qv::Game& game);

// The nickname the file holds, or the translation of "Anonymous" when it holds none.
std::string Profile_nickname(qv::Game& game);
// A nickname as a player sees it: the default one, which a new profile holds as it stands, reads
// as its translation; any other as it is.
std::string Profile_shownNickname(const std::string& nickname);
// The built-in avatar the file's "photo" names, or the first one.
std::string Profile_avatar(qv::Game& game);
// The picture of a built-in avatar name; the first avatar for any other name.
qv::SpriteId Profile_avatarPicture(const qv::Canvas& canvas, std::string_view name);
// The file's age, or 15 when it cannot be read.
int Profile_age(qv::Game& game);
// Whether the local player is under 18 (uploaded photos of others are then withheld).
bool Profile_isMinor(qv::Game& game);

// Whether the settings pop-up has been through: every one of its keys is in the file.
bool Profile_settingsDone(qv::Game& game);
// Adds the settings keys that are missing with their first values and saves the file.
void Profile_addSettingsDefaults(qv::Game& game);

// The country code kept in "GeoFile.dat"; nullopt when there is none.
std::optional<std::string> Profile_country(qv::Game& game);
// Keeps the country code; false (with a log line) when it could not be written.
bool Profile_storeCountry(qv::Game& game, const std::string& code);

// "Users/" + the user id: the player's public record; "" before the sign-in.
std::string Profile_recordPath(qv::Game& game);
// Writes the profile's nickname to the public record ("Users/<uid>/nickname"), which makes the
// record when it is missing. kNoRequest (with a log line) before the sign-in.
qv::RequestId Profile_publishNickname(qv::Game& game);

}  // namespace qv::game
