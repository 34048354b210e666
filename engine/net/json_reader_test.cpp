/*
 * Tests readJson from three sides. A table of texts, each with its own limits, goes through one
 * parameterized test that checks the reason for refusal. A second test compares accepted values
 * with those of nlohmann's own parser, and a third checks the wording of `why`, including that it
 * does not repeat the input.
 */
#include "engine/net/json_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qv {
namespace {

using nlohmann::json;
using namespace std::string_literals;

// nested(2, "1") gives "[[1]]". With the default `inner` the innermost array is empty, and it
// still counts as a level.
std::string nested(std::size_t depth, std::string_view inner = "") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

struct ReadCase {
  const char* name;
  std::string text;
  JsonLimits limits;
  JsonRefusal refusal;
};

// GoogleTest finds this by argument type and prints the row's name when a case fails, rather than
// the bytes of the struct.
void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }

class JsonReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReaderTest, ReadsOrRefusesForTheRightReason) {
  const ReadCase& row = GetParam();
  const JsonRead read = readJson(row.text, row.limits);
  EXPECT_EQ(read.refusal, row.refusal) << read.why;
  // A value is present and `why` is empty exactly when nothing was refused, so a refusal that
  // still carried a value would fail here.
  EXPECT_EQ(read.value.has_value(), row.refusal == JsonRefusal::None);
  EXPECT_EQ(read.why.empty(), row.refusal == JsonRefusal::None) << read.why;
}

// Each helper sets one limit and leaves the other at its default, so a row tests a single limit.
constexpr JsonLimits depth(std::size_t maxDepth) { return {.maxDepth = maxDepth}; }
constexpr JsonLimits bytes(std::size_t maxBytes) { return {.maxBytes = maxBytes}; }

// Texts with a NUL need the s suffix, because a plain literal would be cut at the NUL when it
// becomes a std::string. The limits are tested on both sides: ["abcd"] is exactly 8 bytes and
// ["abcde"] is 9, while the default-size row is two bytes over because of its quotes. In
// SiblingsDoNotAddUp the deepest spot is 3 open containers, however many siblings there are. The
// unclosed 10,000 brackets give TooDeep and not NotJson, since the parse stops at the 65th, long
// before the text ends.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaderTest,
    ::testing::Values(
        ReadCase{"Object", R"({"a":1})", {}, JsonRefusal::None},
        ReadCase{"ScalarAtDepthZero", R"("text")", depth(0), JsonRefusal::None},
        ReadCase{"WhitespaceAround", " \n\t[1, 2]\r\n ", {}, JsonRefusal::None},
        ReadCase{"Empty", "", {}, JsonRefusal::NotJson},
        ReadCase{"OnlyWhitespace", "  \n", {}, JsonRefusal::NotJson},
        ReadCase{"Unclosed", "[1, 2", {}, JsonRefusal::NotJson},
        ReadCase{"BareWord", "hello", {}, JsonRefusal::NotJson},
        ReadCase{"TrailingComma", "[1,]", {}, JsonRefusal::NotJson},
        ReadCase{"RawControlInString", "[\"a\tb\"]", {}, JsonRefusal::NotJson},
        ReadCase{"NulInsideAString", "[\"ab\0cd\"]"s, {}, JsonRefusal::NotJson},
        ReadCase{"ValueThenNulThenMore", "{\"a\":1}\0{\"b\":[[["s, {}, JsonRefusal::AfterValue},
        ReadCase{"ValueThenNul", "{\"a\":1}\0"s, {}, JsonRefusal::AfterValue},
        ReadCase{"ScalarThenNul", "7\0"s, {}, JsonRefusal::AfterValue},
        ReadCase{"SecondValue", R"({"a":1} {"b":2})", {}, JsonRefusal::AfterValue},
        ReadCase{"ScalarThenWord", "1 x", {}, JsonRefusal::AfterValue},
        ReadCase{"ValueThenBracket", "[1]]", {}, JsonRefusal::AfterValue},
        ReadCase{"DepthAtTheLimit", nested(3, "1"), depth(3), JsonRefusal::None},
        ReadCase{"DepthOverTheLimit", nested(4, "1"), depth(3), JsonRefusal::TooDeep},
        ReadCase{"ObjectsCountAsArraysDo", R"({"a":{"b":[{}]}})", depth(3), JsonRefusal::TooDeep},
        ReadCase{"SiblingsDoNotAddUp", "[[],[[]],{},[{}],[[]]]", depth(3), JsonRefusal::None},
        ReadCase{"BracketsInAString", R"({"a":"[[[[{{{{"})", depth(1), JsonRefusal::None},
        ReadCase{"BracketsInAKey", R"({"[[[[{{{{":"]]]]"})", depth(1), JsonRefusal::None},
        ReadCase{"BracketsAfterAnEscapedQuote", R"(["\"[[[[", "\\", "{{{{"])", depth(1),
                 JsonRefusal::None},
        ReadCase{"BracketsAfterANulAreNotDepth", "[1]\0[[[[[[[["s, depth(1),
                 JsonRefusal::AfterValue},
        ReadCase{"ClosersInAStringDoNotOpenRoom", R"(["]]]]", [[[1]]]])", depth(3),
                 JsonRefusal::TooDeep},
        ReadCase{"TenThousandDeep", nested(10'000), {}, JsonRefusal::TooDeep},
        ReadCase{"TenThousandDeepUnclosed", std::string(10'000, '['), {}, JsonRefusal::TooDeep},
        ReadCase{"SizeAtTheLimit", R"(["abcd"])", bytes(8), JsonRefusal::None},
        ReadCase{"SizeOverTheLimit", R"(["abcde"])", bytes(8), JsonRefusal::TooLarge},
        ReadCase{"DefaultSizeOverTheLimit", "\"" + std::string(JsonLimits::kDefaultMaxBytes, 'x') + "\"",
                 {}, JsonRefusal::TooLarge}),
    [](const auto& row) { return std::string(row.param.name); });

// The built value must be what nlohmann's own parser builds, number kinds included (json's ==
// takes 3 and 3.0 for equal, their texts differ).
TEST(JsonReader, BuildsTheSameValueAsTheLibraryParser) {
  // 18446744073709551615 fits only the unsigned kind and -9223372036854775808 is the lowest signed
  // 64-bit integer, so a builder that mixed up its number callbacks would show here. For the
  // repeated key, the later value must replace the earlier one.
  const char* texts[] = {
      R"({"b":[1,-2,3.0,18446744073709551615,-9223372036854775808,1e300],"a":{"x":null}})",
      R"([{"k":[true,false,"\u00f1\ud83d\ude00"]},[],{},[[{"z":[0]}]]])",
      R"({"dup":1,"dup":{"later":"wins"},"":"empty key"})",
      R"("just a text")",
      "0",
  };
  for (const char* text : texts) {
    const JsonRead read = readJson(text);
    // ASSERT, not EXPECT: the lines below dereference the value.
    ASSERT_TRUE(read.value) << text << ": " << read.why;
    const json expected = json::parse(text);
    EXPECT_EQ(*read.value, expected) << text;
    EXPECT_EQ(read.value->dump(), expected.dump()) << text;
  }
}

TEST(JsonReader, TheReasonGivesTheLimitOrPlaceButNeverQuotesTheText) {
  EXPECT_EQ(readJson(nested(5), {.maxDepth = 4}).why, "nested deeper than 4 levels");
  EXPECT_EQ(readJson("[1, 2, 3]", {.maxBytes = 4}).why, "larger than 4 bytes");
  const std::string secret = "hunter2-secret";
  // The three texts are refused in different ways: an unclosed string (NotJson), more text after
  // the value (AfterValue from the parser), and more text after a NUL (AfterValue from readJson's
  // own check).
  for (const std::string& text : {R"({"score_secret":")" + secret,
                                  R"({"score_secret":")" + secret + "\"}" + secret,
                                  R"({"score_secret":")" + secret + "\"}\0"s + secret}) {
    const JsonRead read = readJson(text);
    ASSERT_FALSE(read.value) << text;
    EXPECT_EQ(read.why.find("hunter2"), std::string::npos) << read.why;
  }
}

}  // namespace
}  // namespace qv
