/*
 * Checks md5Hex against known digests, among them those of empty input and of a single zero byte.
 */
#include "engine/sys/md5.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Md5, KnownDigestsInLowerCaseHex) {
  struct Case {
    std::string_view bytes;
    const char* hex;
  };
  // The zero byte is given with its length, since a view made from the literal alone would be
  // empty.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"The quick brown fox jumps over the lazy dog.", "e4d909c290d0fb1ca068ffaddf22cbd0"},
      {std::string_view("\0", 1), "93b885adfe0da089cdf634904fd59f71"},
  };
  for (const Case& c : cases) EXPECT_EQ(md5Hex(c.bytes), c.hex) << c.bytes;
}

}  // namespace
}  // namespace qv
