/*
 * Checks the messages as plain values, with no game running: the quick texts, the emoji codes in
 * both directions, and what the bubble font leaves of a text. Tables of cases hold the odd inputs,
 * such as stray digits, numbers far too long and letters the font lacks.
 */
#include "game/online/online_chat_texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "game/online/bubble_font_text.h"

namespace qv::game {
namespace {

TEST(OnlineChatTexts, QuickTextsKeepTheirNumbersAndAreAllDifferent) {
  const auto& texts = Online_Chat_texts();
  EXPECT_EQ(texts[0], "Hello");
  EXPECT_EQ(texts[5], "Move!!");
  EXPECT_EQ(texts[17], "I'll Win");
  EXPECT_EQ(texts[18], "U're God");
  EXPECT_EQ(texts[23], "Bye");
  // A set drops duplicates, so equal sizes mean that no text occurs twice.
  EXPECT_EQ(std::set<std::string_view>(texts.begin(), texts.end()).size(), texts.size());
  // No quick text could be taken for an emoji on the other side.
  for (std::string_view t : texts) EXPECT_FALSE(Online_Chat_isEmoji(t)) << t;
}

TEST(OnlineChatTexts, EveryEmojiCodeReadsBackAsItsOwnFrame) {
  for (int n = 0; n < kOnlineChatEmojiCount; ++n) {
    const std::string code = Online_Chat_emojiCode(n);
    EXPECT_EQ(code, "emoji_" + std::to_string(n));
    EXPECT_TRUE(Online_Chat_isEmoji(code));
    EXPECT_EQ(Online_Chat_emojiFrame(code), n) << code;
  }
}

// The two functions are checked apart because neither calls the other: "Emoji_3" is not an emoji
// text, yet its digits still give 3. A caller has to ask Online_Chat_isEmoji() first.
TEST(OnlineChatTexts, EmojiTextsFromOtherClients) {
  struct Case {
    const char* msg;
    bool emoji;
    std::optional<int> frame;
  };
  const Case cases[] = {
      {"emoji_12", true, 12},
      {"my emoji 7 here", true, 7},  // "emoji" anywhere counts
      {"1emoji3", true, 13},         // every digit, in order
      {"emoji_", true, std::nullopt},
      {"emoji_14", true, std::nullopt},
      {"emoji_99999999999999999999", true, std::nullopt},
      {"Emoji_3", false, 3},  // the word is matched as it stands
      {"Hello", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    EXPECT_EQ(Online_Chat_isEmoji(c.msg), c.emoji);
    EXPECT_EQ(Online_Chat_emojiFrame(c.msg), c.frame);
  }
}

// Characters are dropped and nothing is put in their place: "Hi 2 you" loses the 2 but keeps the
// spaces on both sides of it.
TEST(BubbleFontText, LeavesOutWhatTheBubbleFontCannotDraw) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"Move!!", "Move"},         {"I'll Win", "I'll Win"}, {"Lucky..", "Lucky"}, {"How?!", "How"},
      {"U're God", "U're God"},   {"emoji_7", "emoji"},     {"Hi 2 you", "Hi  you"},
      {"Привет", ""},             {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Bubble_font_text(c.text), c.shown) << c.text;
}

TEST(BubbleFontText, EveryQuickTextKeepsItsLetters) {
  for (std::string_view t : Online_Chat_texts()) {
    const std::string shown = Bubble_font_text(t);
    EXPECT_FALSE(shown.empty()) << t;
    for (char c : t) {
      // The cast is needed because std::isalpha is undefined for negative values, which a plain
      // char can hold.
      if (std::isalpha(static_cast<unsigned char>(c))) {
        EXPECT_NE(shown.find(c), std::string::npos) << t;
      }
    }
  }
}

}  // namespace
}  // namespace qv::game
