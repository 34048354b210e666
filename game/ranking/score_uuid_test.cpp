/*
 * Checks the uuid's time digits against known moments, then passes whole uuids to the server's own
 * reader and signature check, so that client and server cannot drift apart unnoticed.
 */
#include "game/ranking/score_uuid.h"

#include <gtest/gtest.h>

#include "engine/net/score_hash.h"
#include "server/scores/score_signature.h"

namespace qv::game {
namespace {

TEST(ScoreUuidTime, IsTheTimeInUtcPlus4WithLeadingZeros) {
  struct Case {
    std::int64_t utcMs;
    const char* digits;
  };
  const Case cases[] = {
      {0, "19700101040000"},
      // 2026-03-05 01:02:03.999 UTC: the same day in UTC+4, milliseconds dropped.
      {1772672523999, "20260305050203"},
      // 2026-12-31 21:00:00 UTC is already the next year in UTC+4.
      {1798750800000, "20270101010000"},
  };
  for (const Case& c : cases) EXPECT_EQ(scoreUuidTime(c.utcMs), c.digits) << c.utcMs;
}

TEST(ScoreUuid, IsReadBackByTheServerAtItsSecondAndSignsWithTheSecret) {
  // A whole second on purpose: the uuid carries no milliseconds, so another value could not come
  // back equal.
  const std::int64_t at = 1772672523000;
  for (std::uint64_t seed : {1u, 2u, 77u, 123456u}) {
    const std::string uuid = scoreUuid(at, seed);
    EXPECT_EQ(qv::server::scoreUuidTimeMs(uuid), at) << uuid;
    EXPECT_TRUE(qv::server::scoreHashMatches(uuid, "Test+Secret/0123", scoreHash(uuid, "Test+Secret/0123")));
  }
}

TEST(ScoreUuid, RandomPartDiffersBySeedAndDrawsTheWholeAlphabet) {
  EXPECT_NE(scoreUuid(0, 1), scoreUuid(0, 2));
  EXPECT_EQ(scoreUuid(0, 5), scoreUuid(0, 5));
  std::string all;
  // Cuts off the 14 digits and the dash, since the time part itself contains 0 and 9. What is left
  // is 200 * 32 = 6400 characters, about 173 for each of the 37, and fixed seeds make the outcome
  // repeat.
  for (std::uint64_t seed = 0; seed < 200; ++seed) all += scoreUuid(0, seed).substr(15);
  for (const char* c : {"a", "n", "\xC3\xB1", "o", "z", "0", "9"}) {
    EXPECT_NE(all.find(c), std::string::npos) << c;
  }
}

}  // namespace
}  // namespace qv::game
