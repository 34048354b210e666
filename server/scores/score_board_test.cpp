/*
 * Tests the in-memory rankings of ScoreBoard: their order, ties, city moves, period changes and
 * the rows around a player. The fixture logs players in by name and reads rankings back as plain
 * pairs or places. The first test compares the board with a simple model that recomputes each
 * ranking from the full list of additions, while the others use small cases worked out by hand.
 * Several ask for a ranking before changing anything, so that the change goes through the live
 * index and not through a fresh build.
 */
#include "server/scores/score_board.h"

#include "server/sqlite/sqlite.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

namespace qv::server {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
// Thursday 2026-01-01 00:00 UTC.
constexpr std::int64_t kNewYearMs = 1'767'225'600'000;

// A board whose writes are queued and never committed: these tests look at the rankings only.
class Board : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Sqlite::open(":memory:");
    ASSERT_TRUE(opened) << opened.error();
    db_ = std::move(*opened);
    writer_ = std::make_unique<DurableWriter>(*db_, io_.get_executor(), [](const std::string&) {});
    board_ = std::make_unique<ScoreBoard>(*writer_);
  }
  // The name serves as device id and owner uid too, so each name stands for one account. The
  // leading 0 is a userId that login() replaces with its own.
  std::int64_t player(const std::string& name, const std::string& city) {
    return board_->login({0, 1, name, name, name, city, "", "uid-" + name})->userId;
  }
  // Repeats the login of player() with the same device and owner, so the existing account is found
  // and only its city changes.
  void relocate(const std::string& name, const std::string& city) {
    board_->login({0, 1, name, name, name, city, "", "uid-" + name});
  }
  // (user id, points) of each row, in order.
  static std::vector<std::pair<std::int64_t, std::int64_t>> pairs(
      const std::vector<ScoreBoard::Row>& rows) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const auto& r : rows) out.emplace_back(r.user->userId, r.points);
    return out;
  }
  // Asks for the top 3 and one place around the player; the table of cases below depends on these
  // two numbers.
  std::vector<std::int64_t> places(ScorePeriod period, const std::string& city, std::int64_t now,
                                   std::int64_t userId) {
    std::vector<std::int64_t> out;
    for (const auto& r : board_->standing(period, city, now, userId, 3, 1).rows) {
      out.push_back(r.place);
    }
    return out;
  }

  // Destroyed in reverse order: the board goes before the writer it refers to, and the writer
  // before the database and the io_context.
  boost::asio::io_context io_;
  std::unique_ptr<Sqlite> db_;
  std::unique_ptr<DurableWriter> writer_;
  std::unique_ptr<ScoreBoard> board_;
};

// What a ranking must hold, worked out apart from the board: (user id, points) best first.
using Expected = std::vector<std::pair<std::int64_t, std::int64_t>>;
struct Addition {
  std::int64_t userId, points, atMs;
};
// Sums all additions afresh on every call and sorts them by points, then by earlier time, then by
// lower id. It shares only scorePeriodKey() with the board's way of ranking, so a mistake in the
// incremental updates shows up as a difference.
Expected expectedRanking(const std::vector<Addition>& added, ScorePeriod period,
                         std::int64_t nowMs, const std::function<bool(std::int64_t)>& inCity) {
  std::map<std::int64_t, ScoreStanding> totals;
  for (const auto& a : added) {
    // An addition counts if its time falls in the same period as `nowMs`, whatever the order in
    // which it came in.
    if (scorePeriodKey(period, a.atMs) != scorePeriodKey(period, nowMs) || !inCity(a.userId)) {
      continue;
    }
    ScoreStanding& t = totals[a.userId];
    t.userId = a.userId;
    t.points += a.points;
    t.reachedMs = std::max(t.reachedMs, a.atMs);
  }
  std::vector<ScoreStanding> sorted;
  for (const auto& [id, t] : totals) sorted.push_back(t);
  std::sort(sorted.begin(), sorted.end(), [](const ScoreStanding& a, const ScoreStanding& b) {
    if (a.points != b.points) return a.points > b.points;
    if (a.reachedMs != b.reachedMs) return a.reachedMs < b.reachedMs;
    return a.userId < b.userId;
  });
  Expected out;
  for (const auto& t : sorted) out.emplace_back(t.userId, t.points);
  return out;
}

// Rankings and standings stay right while points come in after they were first asked for.
TEST_F(Board, RankingsFollowThePointsAsTheyComeIn) {
  // A fixed seed makes every run use the same sequence, so a failing round can be repeated.
  std::mt19937 random(3);
  const std::vector<std::string> cities = {"FR", "US", "ES"};
  std::vector<std::int64_t> ids;
  std::map<std::int64_t, std::string> cityOf;
  for (int i = 0; i < 60; ++i) {
    ids.push_back(player("p" + std::to_string(i), cities[i % 3]));
    cityOf[ids.back()] = cities[i % 3];
  }
  std::vector<Addition> added;
  const std::int64_t now = kNewYearMs + 20 * kDayMs;
  for (int round = 0; round < 300; ++round) {
    const std::int64_t id = ids[random() % ids.size()];
    // Few distinct amounts, so ties are common; some points fall in earlier weeks and months.
    const Addition a{id, 10 * (1 + static_cast<std::int64_t>(random() % 3)),
                     now - static_cast<std::int64_t>(random() % 40) * kDayMs};
    board_->addPoints(a.userId, a.points, a.atMs);
    added.push_back(a);
    // Checks rounds 0, 25, 50 and so on. Round 0 already builds the live rankings, so the later
    // checks see them as updated by addPoints().
    if (round % 25 != 0) continue;
    for (ScorePeriod period : {ScorePeriod::Week, ScorePeriod::Month, ScorePeriod::Total}) {
      for (const std::string city : {"", "FR"}) {
        const Expected expected = expectedRanking(added, period, now, [&](std::int64_t u) {
          return city.empty() || cityOf[u] == city;
        });
        const auto whole = board_->ranking(period, city, now);
        ASSERT_EQ(pairs(whole), expected) << "round " << round;
        for (std::size_t i = 0; i < whole.size(); ++i) {
          ASSERT_EQ(whole[i].place, static_cast<std::int64_t>(i + 1));
        }
        const std::int64_t me = ids[random() % ids.size()];
        // Stays 0 for a player who has no points in the period or lives outside the city, which is
        // also what standing() should report.
        std::int64_t myPlace = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
          if (expected[i].first == me) myPlace = static_cast<std::int64_t>(i + 1);
        }
        Expected shown;
        for (std::size_t i = 0; i < expected.size(); ++i) {
          const auto place = static_cast<std::int64_t>(i + 1);
          // With myPlace 20 this picks places 1 to 10 and 15 to 25; with 12 the two ranges overlap
          // and each of 1 to 17 appears once.
          if (place <= 10 || (myPlace > 0 && std::abs(place - myPlace) <= 5)) {
            shown.push_back(expected[i]);
          }
        }
        const auto standing = board_->standing(period, city, now, me, 10, 5);
        EXPECT_EQ(standing.place, myPlace);
        EXPECT_EQ(pairs(standing.rows), shown);
      }
    }
  }
}

TEST_F(Board, EqualPointsGoToWhoReachedThemFirst) {
  const std::int64_t late = player("late", "FR"), early = player("early", "FR");
  board_->ranking(ScorePeriod::Total, "", kNewYearMs);  // ordered from here on
  board_->addPoints(early, 50, kNewYearMs + 1000);
  board_->addPoints(late, 50, kNewYearMs + 2000);
  EXPECT_EQ(pairs(board_->ranking(ScorePeriod::Total, "", kNewYearMs + 3000)),
            (Expected{{early, 50}, {late, 50}}));
  // Both reach 51, early at +4000 and late at +3000, so late now leads although its call came
  // second.
  board_->addPoints(early, 1, kNewYearMs + 4000);
  board_->addPoints(late, 1, kNewYearMs + 3000);
  EXPECT_EQ(board_->ranking(ScorePeriod::Total, "", kNewYearMs + 5000)[0].user->userId, late);
}

TEST_F(Board, APlayerWhoMovesCountryMovesBetweenCountryRankings) {
  const std::int64_t mover = player("mover", "FR"), stay = player("stay", "FR");
  board_->addPoints(mover, 30, kNewYearMs);
  board_->addPoints(stay, 20, kNewYearMs);
  // Builds the weekly FR ranking before the move, so that the move has to change a live ranking.
  ASSERT_EQ(board_->ranking(ScorePeriod::Week, "FR", kNewYearMs).size(), 2u);
  relocate("mover", "ES");
  EXPECT_EQ(pairs(board_->ranking(ScorePeriod::Week, "FR", kNewYearMs)),
            (Expected{{stay, 20}}));
  EXPECT_EQ(pairs(board_->ranking(ScorePeriod::Week, "ES", kNewYearMs)),
            (Expected{{mover, 30}}));
  // Points added after the move must land in the ES ranking, on top of the 30 brought along: 35.
  board_->addPoints(mover, 5, kNewYearMs + 1);
  EXPECT_EQ(board_->standing(ScorePeriod::Week, "ES", kNewYearMs, mover, 10, 5).rows[0].points,
            35);
  // The world ranking still holds each player once after the move.
  EXPECT_EQ(board_->ranking(ScorePeriod::Week, "", kNewYearMs).size(), 2u);
}

TEST_F(Board, ANewWeekStartsAnEmptyWeeklyRanking) {
  const std::int64_t p = player("p", "FR");
  board_->addPoints(p, 10, kNewYearMs);
  ASSERT_EQ(board_->ranking(ScorePeriod::Week, "", kNewYearMs).size(), 1u);
  // Four days after Thursday is Monday 5 January: a new week in the same month. So the weekly sum
  // starts again at 4 while the monthly one is 10 + 4 = 14.
  const std::int64_t monday = kNewYearMs + 4 * kDayMs;
  EXPECT_TRUE(board_->ranking(ScorePeriod::Week, "", monday).empty());
  EXPECT_EQ(board_->standing(ScorePeriod::Week, "", monday, p, 10, 5).place, 0);
  board_->addPoints(p, 4, monday);
  EXPECT_EQ(board_->ranking(ScorePeriod::Week, "", monday)[0].points, 4);
  EXPECT_EQ(board_->ranking(ScorePeriod::Month, "", monday)[0].points, 14);
}

// Top three and one place around the caller, as a table of where the caller stands.
TEST_F(Board, NeighboursFollowTheTopRowsWithoutRepeatingThem) {
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 8; ++i) {
    ids.push_back(player("p" + std::to_string(i), "FR"));
    board_->addPoints(ids.back(), 100 - i, kNewYearMs);  // p0 at place 1 ... p7 at place 8
  }
  const std::int64_t absent = player("absent", "FR");
  const struct {
    std::int64_t userId;
    std::vector<std::int64_t> places;
  } cases[] = {
      {ids[0], {1, 2, 3}},     {ids[3], {1, 2, 3, 4, 5}}, {ids[4], {1, 2, 3, 4, 5, 6}},
      {ids[6], {1, 2, 3, 6, 7, 8}}, {ids[7], {1, 2, 3, 7, 8}}, {absent, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(places(ScorePeriod::Total, "", kNewYearMs, c.userId), c.places) << c.userId;
  }
  // No player lives in "XX", so there is no ranking for it and not even top rows come back.
  EXPECT_TRUE(places(ScorePeriod::Total, "XX", kNewYearMs, ids[0]).empty());
}

}  // namespace
}  // namespace qv::server
