/*
 * Checks the choice of leaderboard rows, the marking of the player's row and the sign of the place
 * change. reply() builds rows from a list of places, and shape() turns the result back into such a
 * list, so a case compares plain numbers.
 */
#include "game/ranking/leaderboard_selection.h"

#include <gtest/gtest.h>

namespace qv::game {
namespace {

constexpr const char* kMe = "my-uid";

// A reply as the service sends it: the leading ten, then the places around the player, each
// player "uN" at place N.
std::vector<LeaderboardRow> reply(std::vector<std::int64_t> places, std::int64_t mine = 0) {
  std::vector<LeaderboardRow> rows;
  for (const std::int64_t p : places) {
    LeaderboardRow row;
    row.userId = p;
    // With mine left at 0 no row gets the player's uid, since the places used here start at 1.
    row.googleId = p == mine ? kMe : "u" + std::to_string(p);
    row.userName = "n" + std::to_string(p);
    row.userRating = 100000 - p;
    row.userPlace = p;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::int64_t> range(std::int64_t from, std::int64_t to) {
  std::vector<std::int64_t> out;
  for (std::int64_t p = from; p <= to; ++p) out.push_back(p);
  return out;
}

std::vector<std::int64_t> join(std::vector<std::int64_t> a, const std::vector<std::int64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The items as places, 0 for a separator.
std::vector<std::int64_t> shape(const LeaderboardItems& items) {
  std::vector<std::int64_t> out;
  for (const auto& item : items) {
    const auto* row = std::get_if<LeaderboardRow>(&item);
    // Real places start at 1, so 0 cannot be mistaken for a row.
    out.push_back(row ? row->userPlace : 0);
  }
  return out;
}

TEST(LeaderboardSelection, TopTenOwnPlaceAndSeparators) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> places;
    std::int64_t mine;
    std::vector<std::int64_t> shown;
  };
  // At place 37 the window is 32 to 42, and the jump from 10 to 32 gives one separator. At place
  // 12 the window is 7 to 17, which joins the top ten without a gap. At place 3 it ends at 8, so
  // places 11 to 20 drop out. With no own row, nothing after the tenth row is shown.
  const Case cases[] = {
      {"place 37", join(range(1, 10), range(32, 42)), 37, join(join(range(1, 10), {0}), range(32, 42))},
      {"place 12", range(1, 17), 12, range(1, 17)},
      {"absent", join(range(1, 10), range(32, 42)), 0, range(1, 10)},
      {"first row at place 3", range(3, 8), 0, join({0}, range(3, 8))},
      {"own row inside the top ten", range(1, 20), 3, range(1, 10)},
      {"short reply around the own row", join(range(1, 10), range(95, 98)), 98,
       join(join(range(1, 10), {0}), range(95, 98))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shape(selectLeaderboardRows(reply(c.places, c.mine), kMe, 0)), c.shown) << c.name;
  }
}

TEST(LeaderboardSelection, OnlyTheOwnRowIsMarkedAndCarriesThePlaceChange) {
  const auto items = selectLeaderboardRows(reply(join(range(1, 10), range(32, 42)), 37), kMe, 3);
  int own = 0;
  for (const auto& item : items) {
    const auto* row = std::get_if<LeaderboardRow>(&item);
    if (!row) continue;
    EXPECT_EQ(row->own, row->userPlace == 37);
    EXPECT_EQ(row->rating_update_dif, row->userPlace == 37 ? 3 : 0);
    // Counting the marks catches a list that lost the player's row, which the comparisons above
    // would let pass.
    own += row->own;
  }
  EXPECT_EQ(own, 1);
}

TEST(LeaderboardSelection, OwnPlaceNeedsAUid) {
  auto rows = reply(range(1, 5), 4);
  EXPECT_EQ(ownPlace(rows, kMe), 4);
  EXPECT_FALSE(ownPlace(rows, "someone-else"));
  // A blank googleId in the rows shows that an empty uid is turned away before the search, not
  // merely left unmatched.
  rows[0].googleId = "";
  EXPECT_FALSE(ownPlace(rows, ""));
}

TEST(PlaceChange, IsTheStoredPlaceLessTheNewOne) {
  struct Case {
    std::optional<std::int64_t> stored;
    std::int64_t place;
    std::int64_t change;
  };
  // Moving from 40 to 37 is a gain of 3, from 35 to 37 a loss of 2; with no stored place the
  // change is 0.
  const Case cases[] = {{40, 37, 3}, {35, 37, -2}, {37, 37, 0}, {std::nullopt, 37, 0}};
  for (const Case& c : cases) EXPECT_EQ(placeChange(c.stored, c.place), c.change);
}

}  // namespace
}  // namespace qv::game
