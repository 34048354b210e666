/*
 * Holds the quick texts and turns emoji numbers into messages and back. Writing uses the strict
 * form "emoji_N", while reading accepts the word anywhere and gathers the digits wherever they
 * stand.
 */
#include "game/online/online_chat_texts.h"

namespace qv::game {

namespace {

constexpr std::string_view kEmojiWord = "emoji";
constexpr std::string_view kEmojiPrefix = "emoji_";

// An entry's place is its number and so its cell on the panel, four to a row: "Oops", number 8,
// opens the third row.
const std::array<std::string_view, kOnlineChatTextCount> kTexts = {
    "Hello",   "Welcome", "Lucky..",  "Unlucky", "Have Fun", "Move!!",   "Fast!",     "Wooow",
    "Oops",    "No",      "Hehe",     "HAHA!",   "How?!",    "Nice",     "Mercy",     "Please",
    "Thanks",  "I'll Win", "U're God", "Losser", "I'll Loss", "Nice Try", "Again?",   "Bye",
};

}  // namespace

const std::array<std::string_view, kOnlineChatTextCount>& Online_Chat_texts() { return kTexts; }

std::string Online_Chat_emojiCode(int number) { return std::string(kEmojiPrefix) + std::to_string(number); }

bool Online_Chat_isEmoji(std::string_view msg) { return msg.find(kEmojiWord) != std::string_view::npos; }

std::optional<int> Online_Chat_emojiFrame(std::string_view msg) {
  int number = 0;
  bool anyDigit = false;
  for (char c : msg) {
    if (c < '0' || c > '9') continue;
    anyDigit = true;
    // "1emoji3" gives 1, then 1 * 10 + 3 = 13; "emoji_14" reaches 14 and names no emoji.
    number = number * 10 + (c - '0');
    // Past the last emoji it can only grow: stop before it could overflow.
    if (number >= kOnlineChatEmojiCount) return std::nullopt;
  }
  if (!anyDigit) return std::nullopt;
  return number;
}

}  // namespace qv::game
