#pragma once
// The player profile's local files and the public record's fields, named once for every folder
// that reads them (the profile section writes them; the table, the lobby and the leaderboard read).

#include <string_view>

namespace qv::game::profile_files {

// Protected map: "nickname", "photo", "age", "notifications", "sound", "chat".
inline constexpr const char* kProfile = "myProfile.data";
// Protected map: "country".
inline constexpr const char* kGeo = "GeoFile.dat";
// The player's own picture; while it exists it is shown instead of a default avatar.
inline constexpr const char* kOwnPicture = "my_pic.png";
// The picked picture saved once more, for the upload.
inline constexpr const char* kUploadPicture = "galleryAux.png";

inline constexpr const char* kDefaultAvatarPrefix = "Spr_profile_";
inline constexpr const char* kFirstAvatar = "Spr_profile_1";
inline constexpr int kAvatarCount = 4;

inline constexpr int kDefaultAge = 15;
inline constexpr int kAdultAge = 18;

// The database node of a player's public record.
inline constexpr const char* kUsersNode = "Users/";

// Whether a record's "photo" names a built-in avatar rather than an uploaded picture.
inline bool isDefaultAvatar(std::string_view photo) { return photo.starts_with(kDefaultAvatarPrefix); }

}  // namespace qv::game::profile_files
