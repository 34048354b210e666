/*
 * Checks the list in memory and its JSON form, without any file: the limit on its length, the
 * filter and the refusal of damaged input.
 */
#include "game/history/match_history.h"

#include <gtest/gtest.h>

#include "game/history/history_test_support.h"

namespace qv::history {
namespace {

using rules::Rules;

// Changes the date and rules alone, so one played match can stand for many. The hands remain those
// of the base match.
MatchRecord dated(const MatchRecord& base, std::int64_t dateMs, Rules rules) {
  MatchRecord match = base;
  match.dateMs = dateMs;
  match.rules = rules;
  return match;
}

TEST(MatchHistoryKept, TheNewestTwoHundredStayNewestFirst) {
  const MatchRecord base = test::oneMatch(Rules::Block, 2, 3);
  MatchHistory history;
  for (int i = 1; i <= 201; ++i) MatchHistory_add(history, dated(base, i, Rules::Block));
  ASSERT_EQ(history.matches.size(), kHistoryKept);
  EXPECT_EQ(history.matches.front().dateMs, 201);
  EXPECT_EQ(history.matches.back().dateMs, 2);  // the very first match went
  auto back = MatchHistory_fromJson(MatchHistory_toJson(history));
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ(back->matches.size(), kHistoryKept);
  EXPECT_EQ(back->matches.front().dateMs, 201);
}

// The last match added stands at index 0, so the dates run 3, 2, 1. The two Draw matches, dated 3
// and 1, are therefore at 0 and 2.
TEST(MatchHistoryFilter, ShowsOnlyTheChosenRulesInOrder) {
  const MatchRecord base = test::oneMatch(Rules::Block, 2, 3);
  MatchHistory history;
  MatchHistory_add(history, dated(base, 1, Rules::Draw));
  MatchHistory_add(history, dated(base, 2, Rules::AllFives));
  MatchHistory_add(history, dated(base, 3, Rules::Draw));
  EXPECT_EQ(MatchHistory_filter(history, std::nullopt), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(MatchHistory_filter(history, Rules::Draw), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(MatchHistory_filter(history, Rules::AllFives), (std::vector<std::size_t>{1}));
  EXPECT_TRUE(MatchHistory_filter(history, Rules::Block).empty());
}

TEST(MatchHistoryRefusal, OneBadMatchRefusesTheWhole) {
  MatchHistory history;
  MatchHistory_add(history, test::oneMatch(Rules::Draw, 2, 1));
  nlohmann::json value = MatchHistory_toJson(history);
  // A number where the array of hands belongs spoils one match and leaves the rest of the document
  // well formed.
  value["matches"][0]["hands"] = 5;
  EXPECT_FALSE(MatchHistory_fromJson(value));
  EXPECT_FALSE(MatchHistory_fromJson(nlohmann::json::array()));
}

}  // namespace
}  // namespace qv::history
