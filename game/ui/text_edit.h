#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::game {

// Small text operations on UTF-8 that the entry boxes need; value code.

// Removes the last whole character; nothing when empty.
void utf8PopBack(std::string& text);
// The last `count` characters (all of them when there are fewer).
std::string utf8LastChars(std::string_view text, std::size_t count);
// A-Z for a-z; every other byte unchanged.
std::string asciiUpper(std::string_view text);
// Removes the first occurrence of `c`, if any.
void eraseFirst(std::string& text, char c);

}  // namespace qv::game
