#pragma once
// The local profile file and the player's public record, as the start-up and the first run
// reach them.

#include <string>

#include "engine/base/async_event.h"

namespace qv {
class Game;
}

namespace qv::game {

inline constexpr const char* kProfileFile = "myProfile.data";
inline constexpr const char* kDefaultNickname = "Anonymous";
inline constexpr const char* kDefaultAvatar = "Spr_profile_1";

// Whether "myProfile.data" is there (readable and intact): it decides between the main menu and
// the first run.
bool Profile_exists(qv::Game& game);
// The profile's nickname, or kDefaultNickname while there is no profile or it holds none.
std::string Profile_nickname(qv::Game& game);
// The profile's default avatar picture name, or kDefaultAvatar.
std::string Profile_avatar(qv::Game& game);

// "Users/" + the user id: the player's public record; "" before the sign-in.
std::string Profile_recordPath(qv::Game& game);
// Writes the profile's nickname to the public record ("Users/<uid>/nickname"), which makes the
// record when it is missing. kNoRequest (with a log line) before the sign-in.
qv::RequestId Profile_publishNickname(qv::Game& game);

}  // namespace qv::game
