/*
 * Checks the digest text against known values, and the score hash against one fixed uuid and
 * secret.
 */
#include "engine/net/score_hash.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Md5, KnownDigestsInLowerCaseHex) {
  struct Case {
    std::string_view bytes;
    const char* hex;
  };
  // The NUL case states its length because a string_view made from the bare literal would stop at
  // the NUL and repeat the empty case.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"The quick brown fox jumps over the lazy dog.", "e4d909c290d0fb1ca068ffaddf22cbd0"},
      {std::string_view("\0", 1), "93b885adfe0da089cdf634904fd59f71"},
  };
  for (const Case& c : cases) EXPECT_EQ(md5Hex(c.bytes), c.hex) << c.bytes;
}

TEST(ScoreHash, IsTheDigestOfTheUuidThenTheSecret) {
  // "ñ" is two bytes: the uuid is hashed as UTF-8 bytes.
  const std::string_view uuid = "20260101040000-ñ1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqq";
  EXPECT_EQ(scoreHash(uuid, "Test+Secret/0123"), "e5c9cb0b494c06befdb62f4718e5e93b");
  // Changing only the secret's last character must change the hash.
  EXPECT_NE(scoreHash(uuid, "Test+Secret/0124"), scoreHash(uuid, "Test+Secret/0123"));
}

}  // namespace
}  // namespace qv
