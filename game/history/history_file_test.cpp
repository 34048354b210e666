/*
 * Exercises the history file through a real folder: adding, loading, refusing damaged contents,
 * and reading single matches and replay lists. The tests write broken text straight into the file
 * through the fixture's data folder, then check both what the loader returns and where the file
 * went. Recorded self-played matches supply the hands, since reading them back validates every
 * document.
 */
#include "game/history/history_file.h"

#include <gtest/gtest.h>

#include "engine/testing/scratch_folder.h"
#include "game/history/history_test_support.h"

namespace qv::history {
namespace {

using rules::Rules;

// The scratch folder must stay declared above the data folder, which is built from its path;
// members are initialised in the order of declaration.
class HistoryFileTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  DataFolder files{scratch.path()};
};

TEST_F(HistoryFileTest, NoFileIsAnEmptyHistory) { EXPECT_TRUE(History_load(files).matches.empty()); }

// The order comes from the adding, as History_add does not sort by date. The differing rules tell
// the two matches apart after loading.
TEST_F(HistoryFileTest, AddedMatchesComeBackNewestFirst) {
  MatchRecord first = test::oneMatch(Rules::Draw, 2, 1);
  MatchRecord second = test::oneMatch(Rules::AllFives, 4, 2);
  second.dateMs = first.dateMs + 1;
  ASSERT_TRUE(History_add(files, first));
  ASSERT_TRUE(History_add(files, second));
  const MatchHistory history = History_load(files);
  ASSERT_EQ(history.matches.size(), 2u);
  EXPECT_EQ(history.matches[0].rules, Rules::AllFives);
  EXPECT_EQ(history.matches[1].rules, Rules::Draw);
}

class DamagedHistory : public HistoryFileTest, public ::testing::WithParamInterface<const char*> {};

// The kept copy must equal the written text byte for byte. The add at the end shows that a file
// set aside does not stand in the way of a new history.
TEST_P(DamagedHistory, IsSetAsideAndReadsEmpty) {
  ASSERT_TRUE(files.writeText(kHistoryFile, GetParam()));
  EXPECT_TRUE(History_load(files).matches.empty());
  EXPECT_FALSE(files.exists(kHistoryFile));
  EXPECT_EQ(files.readText(kDamagedHistoryFile).value_or(""), GetParam());
  // The next match starts a fresh history.
  ASSERT_TRUE(History_add(files, test::oneMatch(Rules::Block, 2, 4)));
  EXPECT_EQ(History_load(files).matches.size(), 1u);
}

// The contents fail at different checks: no JSON at all, JSON of the wrong form, and lists that
// disagree with their lengths or the file. In the seventh, the head has 30 bytes and no matches,
// so the count ends at 30 while the file has 33. The last gives one length for no match.
INSTANTIATE_TEST_SUITE_P(Contents, DamagedHistory,
                         ::testing::Values("", "{\"matches\": [", "[1, 2]", "{\"matches\": [{\"format\": 1}]}",
                                           "{\"matches\": []} trailing", "\xff\xfe garbage",
                                           "{\"matches\": [], \"lengths\": []}\n[]",
                                           "{\"matches\": [], \"lengths\": [4]}"));

// One byte less at the end leaves the count of the lengths one above the file's size. Loading the
// index is enough to notice, with no hands parsed.
TEST_F(HistoryFileTest, AShortenedFileIsDamaged) {
  ASSERT_TRUE(History_add(files, test::oneMatch(Rules::Draw, 2, 1)));
  std::string text = files.readText(kHistoryFile).value_or("");
  text.pop_back();
  ASSERT_TRUE(files.writeText(kHistoryFile, text));
  EXPECT_EQ(History_loadIndex(files).size(), 0u);
  EXPECT_TRUE(files.exists(kDamagedHistoryFile));
}

// Dates 1 to 201 number the matches in the order they are added, so the one dated 1 must be gone.
// Reading the hands of the last match checks that its span still fits after its line was copied
// from file to file many times.
TEST_F(HistoryFileTest, TheNewestTwoHundredAreKept) {
  const MatchRecord base = test::oneMatch(Rules::Block, 2, 3);
  for (int i = 1; i <= 201; ++i) {
    MatchRecord match = base;
    match.dateMs = i;
    ASSERT_TRUE(History_add(files, match));
  }
  const HistoryIndex index = History_loadIndex(files);
  ASSERT_EQ(index.summaries.matches.size(), kHistoryKept);
  EXPECT_EQ(index.summaries.matches.front().dateMs, 201);
  EXPECT_EQ(index.summaries.matches.back().dateMs, 2);
  auto oldest = History_match(index, kHistoryKept - 1);
  ASSERT_TRUE(oldest) << oldest.error();
  EXPECT_EQ(oldest->hands.size(), base.hands.size());
}

// The list opens on its first line; a match whose hands line is damaged is refused when watched.
TEST_F(HistoryFileTest, ADamagedHandsLineRefusesThatMatchOnly) {
  ASSERT_TRUE(History_add(files, test::oneMatch(Rules::Draw, 2, 1)));
  ASSERT_TRUE(History_add(files, test::oneMatch(Rules::Draw, 2, 2)));
  std::string text = files.readText(kHistoryFile).value_or("");
  // No line break ends the file, so the last one found stands before the hands of the older match,
  // at index 1.
  const std::size_t last = text.rfind('\n');
  ASSERT_NE(last, std::string::npos);
  text.replace(last + 1, 10, "xxxxxxxxxx");  // the same length, no longer JSON
  ASSERT_TRUE(files.writeText(kHistoryFile, text));
  // Loading the index checks sizes only, so this damage goes unseen and the file stays in place
  // until a match is read. Index 2 is past the end and is refused as well.
  const HistoryIndex index = History_loadIndex(files);
  ASSERT_EQ(index.summaries.matches.size(), 2u);
  EXPECT_TRUE(History_match(index, 0));
  EXPECT_FALSE(History_match(index, 1));
  EXPECT_FALSE(History_match(index, 2));
  // Read whole, the file is damaged: set aside.
  EXPECT_TRUE(History_load(files).matches.empty());
  EXPECT_TRUE(files.exists(kDamagedHistoryFile));
}

TEST_F(HistoryFileTest, AMatchFileReadsBack) {
  const MatchRecord match = test::oneMatch(Rules::Block, 3, 9);
  auto back = MatchFile_read(MatchFile_text(match));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->hands.size(), match.hands.size());
  EXPECT_EQ(back->winnerSeat, match.winnerSeat);
  EXPECT_FALSE(MatchFile_read("{\"format\": 1"));
  EXPECT_FALSE(MatchFile_load(scratch.path() / "missing.json"));
}

// A list and a single match go through the same reader, told apart by the "matches" member. An
// empty list is refused for holding nothing to replay, and a bare array for being no match object.
TEST_F(HistoryFileTest, AReplayFileHoldsOneMatchOrAList) {
  const std::vector<MatchRecord> matches = test::selfPlayed(Rules::Draw, 3, 3, 5);
  auto one = ReplayFile_read(MatchFile_text(matches.front()));
  ASSERT_TRUE(one) << one.error();
  EXPECT_EQ(one->matches.size(), 1u);
  MatchHistory list;
  for (const MatchRecord& match : matches) MatchHistory_add(list, match);
  auto several = ReplayFile_read(MatchHistory_toJson(list).dump());
  ASSERT_TRUE(several) << several.error();
  EXPECT_EQ(several->matches.size(), 3u);
  EXPECT_FALSE(ReplayFile_read("{\"matches\": []}"));
  EXPECT_FALSE(ReplayFile_read("[]"));
  EXPECT_FALSE(ReplayFile_load(scratch.path() / "missing.json"));
}

// Needs no folder, hence no fixture. The result must not depend on the time zone of the machine.
TEST(MatchFileName, IsTheDateInUtc) {
  MatchRecord match;
  match.dateMs = 1'798'131'373'000LL;  // 2026-12-24 16:56:13 UTC
  EXPECT_EQ(MatchFile_name(match), "match-20261224-165613.json");
}

}  // namespace
}  // namespace qv::history
