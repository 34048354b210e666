#pragma once

#include <array>

namespace qv::art {

inline constexpr int kEmojiCount = 14;
inline constexpr int kEmojiSize = 128;
// The chat's emoji by number, as UTF-8.
const std::array<const char*, kEmojiCount>& emojiCharacters();

}  // namespace qv::art
