/*
 * Checks line breaking and measuring with a face whose widths can be worked out by hand. Each
 * WrapCase runs through TextLayout::build() without spacing, and lineTexts() turns the resulting
 * byte ranges back into strings for comparison. Separate tests cover spacing between glyphs and
 * text that ends inside a UTF-8 sequence.
 */
#include "engine/gfx/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Every character 10 wide with `gap` between neighbours; '#' is not drawn.
class FixedFace final : public FontFace {
 public:
  explicit FixedFace(double gap = 0) : gap_(gap) {}
  bool draws(char32_t c) const override { return c != '#'; }
  double advance(char32_t) const override { return 10; }
  double between(char32_t, char32_t) const override { return gap_; }
  double lineHeight() const override { return 20; }

 private:
  double gap_;
};

// The layout holds offsets only, so text must be the same string that build() was given.
std::vector<std::string> lineTexts(const TextLayout& layout, std::string_view text) {
  std::vector<std::string> out;
  for (const TextLine& line : layout.lines())
    out.emplace_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

struct WrapCase {
  const char* text;
  // 0 turns wrapping off, leaving newlines as the only breaks.
  double wrap;
  std::vector<std::string> lines;
  // The widest line, not the sum of the lines.
  double width;
};

class TextWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksAsExpected) {
  const WrapCase& c = GetParam();
  TextLayout layout;
  layout.build(c.text, FixedFace(), c.wrap);
  EXPECT_EQ(lineTexts(layout, c.text), c.lines);
  EXPECT_DOUBLE_EQ(layout.width(), c.width);
}

// At 10 a character, "ab cd" just fits a wrap of 50, since only a larger width breaks. At 30 the c
// would end at 40, so the line ends before the space.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrap,
    testing::Values(WrapCase{"", 0, {}, 0}, WrapCase{"abc", 0, {"abc"}, 30},
                    WrapCase{"ab cd", 0, {"ab cd"}, 50}, WrapCase{"ab cd", 30, {"ab", "cd"}, 20},
                    WrapCase{"ab cd", 50, {"ab cd"}, 50},
                    WrapCase{"ab   cd", 40, {"ab", "cd"}, 20},
                    WrapCase{"abcdef", 25, {"ab", "cd", "ef"}, 20},
                    WrapCase{"x abcdef", 25, {"x", "ab", "cd", "ef"}, 20},
                    WrapCase{"a\nbcd", 0, {"a", "bcd"}, 30},
                    WrapCase{"a\n\nb\n", 0, {"a", "", "b", ""}, 10},
                    WrapCase{"ab cd\nef gh", 30, {"ab", "cd", "ef", "gh"}, 20},
                    WrapCase{"a#b", 0, {"a#b"}, 20},  // undrawn characters take no room
                    WrapCase{"abc", 5, {"a", "b", "c"}, 10},
                    WrapCase{"\xD0\x96\xD0\x96 \xD0\x96", 25,
                             {"\xD0\x96\xD0\x96", "\xD0\x96"}, 20}));  // UTF-8: "ЖЖ Ж"

TEST(TextLayout, SpacingGoesBetweenGlyphsOnly) {
  // Three advances of 10 and two gaps of 2; a gap after the last glyph would make 36.
  EXPECT_DOUBLE_EQ(measureText("abc", 0, 3, FixedFace(2)), 34);
  EXPECT_DOUBLE_EQ(measureText("a", 0, 1, FixedFace(2)), 10);
}

TEST(TextLayout, MalformedUtf8StillAdvances) {
  const std::string text = "a\xC3";  // a lead byte cut off at the end
  TextLayout layout;
  layout.build(text, FixedFace(), 0);
  ASSERT_EQ(layout.lines().size(), 1u);
  // The cut-off byte decodes to one U+FFFD, which is 10 wide like the a.
  EXPECT_DOUBLE_EQ(layout.width(), 20);
}

}  // namespace
}  // namespace qv
