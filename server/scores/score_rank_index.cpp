/*
 * Answers place questions from an order-statistics tree, whose positions count from 0 while places
 * count from 1.
 */
#include "server/scores/score_rank_index.h"

namespace qv::server {

std::int64_t ScoreRankIndex::placeOf(const ScoreStanding& s) const {
  // order_of_key counts the smaller standings even for an absent `s`, hence the lookup first.
  if (tree_.find(s) == tree_.end()) return 0;
  return static_cast<std::int64_t>(tree_.order_of_key(s)) + 1;
}

std::vector<ScoreStanding> ScoreRankIndex::from(std::int64_t first, std::size_t count) const {
  std::vector<ScoreStanding> out;
  // Refusing first < 1 keeps the unsigned cast from wrapping.
  if (first < 1 || static_cast<std::size_t>(first) > tree_.size()) return out;
  for (auto it = tree_.find_by_order(static_cast<std::size_t>(first - 1));
       it != tree_.end() && out.size() < count; ++it) {
    out.push_back(*it);
  }
  return out;
}

}  // namespace qv::server
