#pragma once
// The messages the chat panel offers, as values: the 24 quick texts (sent as they stand, in every
// language) and the emoji codes "emoji_N", and how a received text is read back as an emoji.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv::game {

inline constexpr int kOnlineChatTextCount = 24;
inline constexpr int kOnlineChatEmojiCount = 14;

// The quick texts by number.
const std::array<std::string_view, kOnlineChatTextCount>& Online_Chat_texts();

// The message that sends emoji `number`: "emoji_" and the number in decimal.
std::string Online_Chat_emojiCode(int number);

// Whether a received text stands for an emoji: it contains "emoji" anywhere.
bool Online_Chat_isEmoji(std::string_view msg);

// The emoji frame of an emoji text: the number made of all its digits, in order. None when the
// text has no digits or the number names no emoji (another client's text is never trusted).
std::optional<int> Online_Chat_emojiFrame(std::string_view msg);

}  // namespace qv::game
