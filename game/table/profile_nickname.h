#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::game {

inline constexpr std::size_t kNicknameMaxChars = 10;

// The first kNicknameMaxChars characters of a nickname, typed or read from a record, counted as
// UTF-8 characters so that a Cyrillic or Spanish name is never cut inside one. Value code.
std::string Profile_limitNickname(std::string_view nickname);

}  // namespace qv::game
