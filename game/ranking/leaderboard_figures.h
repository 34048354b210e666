#pragma once
// How a ranking row shows its numbers: the place's size and a large rating split in two lines.

#include <cstdint>
#include <optional>
#include <string>

namespace qv::game {

// Long places are drawn smaller so they stay inside the row's place column.
double Leaderboard_placeScale(std::int64_t place);

// A rating of 1000 or more is shown as its thousands over the last three digits.
struct SplitRating {
  std::int64_t high = 0;  // thousands
  std::string low;        // three digits, leading zeros kept

  friend bool operator==(const SplitRating&, const SplitRating&) = default;
};
// nullopt for ratings below 1000, which show as one number.
std::optional<SplitRating> Leaderboard_splitRating(std::int64_t rating);

// The place change as the row writes it: "+3", "-2"; "" when unchanged.
std::string Leaderboard_placeChangeText(std::int64_t change);

}  // namespace qv::game
