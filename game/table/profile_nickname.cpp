/*
 * Cuts a nickname by stepping over whole UTF-8 characters and keeping the bytes passed; a shorter
 * or empty one comes back whole.
 */
#include "game/table/profile_nickname.h"

#include "engine/gfx/utf8.h"

namespace qv::game {

std::string Profile_limitNickname(std::string_view nickname) {
  std::size_t pos = 0;
  for (std::size_t chars = 0; pos < nickname.size() && chars < kNicknameMaxChars; ++chars) decodeUtf8(nickname, pos);
  return std::string(nickname.substr(0, pos));
}

}  // namespace qv::game
