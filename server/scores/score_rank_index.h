#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <vector>

namespace qv::server {

// One player's standing in a ranking: more points first; equal points are ordered by who
// reached them first, then by user id.
struct ScoreStanding {
  std::int64_t points = 0;
  std::int64_t reachedMs = 0;
  std::int64_t userId = 0;

  bool operator<(const ScoreStanding& other) const {
    if (points != other.points) return points > other.points;
    if (reachedMs != other.reachedMs) return reachedMs < other.reachedMs;
    return userId < other.userId;
  }
  bool operator==(const ScoreStanding&) const = default;
};

// Standings kept in ranking order, so the place of a standing and the standings at a run of
// places are found in logarithmic time: a ranking request then costs the rows it returns, not
// a sort of the whole board.
class ScoreRankIndex {
 public:
  void insert(const ScoreStanding& s) { tree_.insert(s); }
  void erase(const ScoreStanding& s) { tree_.erase(s); }

  std::size_t size() const { return tree_.size(); }
  // 1 for the best; 0 when `s` is not in.
  std::int64_t placeOf(const ScoreStanding& s) const;
  // The standings at places first, first + 1 ... (1 is the best), at most `count` of them.
  std::vector<ScoreStanding> from(std::int64_t first, std::size_t count) const;

 private:
  using Tree = __gnu_pbds::tree<ScoreStanding, __gnu_pbds::null_type, std::less<ScoreStanding>,
                                __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  Tree tree_;
};

}  // namespace qv::server
