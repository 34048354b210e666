/*
 * Checks the date arithmetic, the streak rule, the reward schedule, the sums of waiting points and
 * the file names of saved places. No game is built: the functions are called on plain values, and
 * a failing table case prints its input.
 */
#include "game/ranking/day_check.h"

#include <gtest/gtest.h>

#include "game/ranking/daily_schedule.h"
#include "game/ranking/pending_points.h"
#include "game/ranking/place_file.h"

namespace qv::game {
namespace {

TEST(DayOfYear, CountsFromTheFirstOfJanuaryInUtc) {
  struct Case {
    std::int64_t utcMs;
    int day;
  };
  // The two neighbouring milliseconds around New Year show that the day turns exactly at midnight
  // UTC.
  const Case cases[] = {
      {0, 1},
      {1767225599999, 365},  // 2025-12-31 23:59:59.999
      {1767225600000, 1},    // 2026-01-01
      {1735603200000, 366},  // 2024-12-31: a leap year
      {1772672523000, 64},   // 2026-03-05
  };
  for (const Case& c : cases) EXPECT_EQ(dayOfYearUtc(c.utcMs), c.day) << c.utcMs;
}

TEST(DayCheck, RewardsEachNewDayAndBreaksTheStreakOnAMissedOne) {
  struct Case {
    std::optional<int> stored;
    int today;
    DayCheck check;
  };
  // From 100 to 103 two days are missed. From 365 to 1 the first-day rule applies. A stored 102
  // with today 101 is neither today nor yesterday, so it counts as a break.
  const Case cases[] = {
      {100, 101, {.breakStreak = false, .reward = true}},
      {100, 103, {.breakStreak = true, .reward = true}},
      {365, 1, {.breakStreak = false, .reward = true}},
      {101, 101, {.breakStreak = false, .reward = false}},
      {std::nullopt, 50, {.breakStreak = false, .reward = true}},
      {102, 101, {.breakStreak = true, .reward = true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkDay(c.stored, c.today), c.check) << c.stored.value_or(-1) << " -> " << c.today;
  }
}

TEST(DailySchedule, DoublesForTenDaysThenStaysOnTheLastRow) {
  struct Case {
    int streakDay;  // 1 = the first day of a streak
    int row;
    std::int64_t reward;
  };
  // Day 5 is row 4, 5 shifted left by 4, which is 80; from day 10 on the row stays 9.
  const Case cases[] = {{1, 0, 5}, {5, 4, 80}, {10, 9, 2560}, {11, 9, 2560}, {12, 9, 2560}, {400, 9, 2560}};
  for (const Case& c : cases) {
    const int row = dailyRewardRow(c.streakDay - 1);
    EXPECT_EQ(row, c.row) << c.streakDay;
    EXPECT_EQ(dailyRewardOf(row), c.reward) << c.streakDay;
  }
}

TEST(PendingPoints, ADeliveryCarriesWhatWaitsAndAKeptOneAddsToIt) {
  // With nothing waiting the new points go alone; 20 waiting points make 5 into 25.
  EXPECT_EQ(pointsToDeliver(5, std::nullopt), 5);
  EXPECT_EQ(pointsToDeliver(5, 20), 25);
  EXPECT_EQ(pointsKept(std::nullopt, 25), 25);
  EXPECT_EQ(pointsKept(10, 25), 35);
}

TEST(PlaceFileName, OnlyTwoOrThreeCapitalLettersNameACountry) {
  struct Case {
    const char* country;
    const char* name;
  };
  // "../" and "E/S" have a permitted length but hold characters other than capitals, so they get
  // the name without a country.
  const Case cases[] = {
      {"", "Leaderboard_WEEK.dat"},     {"ES", "Leaderboard_ESWEEK.dat"},
      {"USA", "Leaderboard_USAWEEK.dat"}, {"E", "Leaderboard_WEEK.dat"},
      {"ESPA", "Leaderboard_WEEK.dat"},  {"es", "Leaderboard_WEEK.dat"},
      {"../", "Leaderboard_WEEK.dat"},   {"E/S", "Leaderboard_WEEK.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(placeFileName(c.country, "WEEK"), c.name) << c.country;
}

}  // namespace
}  // namespace qv::game
