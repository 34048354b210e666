#pragma once

#include "server/scores/score_periods.h"
#include "server/scores/score_rank_index.h"
#include "server/core/json_text.h"
#include "server/store/durable_writer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv::server {

struct ScoreUser {
  std::int64_t userId = 0;
  std::int64_t appId = 0;
  std::string deviceId;
  std::string googleId;
  std::string userName;
  std::string userCity;
  std::string userPhotoUrl;
  // The sign-in uid the account belongs to; "" for an account kept from before accounts were
  // bound, until its next login.
  std::string ownerUid;
};

// Score-service accounts, keyed by (appId, deviceId), and their points with the time each came
// in, summed per week, month and in total. Each account belongs to the uid that logged it in.
// Used on the data strand.
class ScoreBoard {
 public:
  struct Row {
    const ScoreUser* user;
    std::int64_t points;
    std::int64_t place;  // 1 = best
  };

  explicit ScoreBoard(DurableWriter& writer) : writer_(writer) {}

  static Status createSchema(SqlDatabase& db);
  Status load(SqlDatabase& db);

  // The account of (appId, deviceId), made at the first login and bound to fields.ownerUid;
  // name, city and ids are updated. An account that has no owner yet is bound to this one.
  // nullptr, and nothing changed, when the account belongs to another uid.
  const ScoreUser* login(const ScoreUser& fields);
  const ScoreUser* user(std::int64_t userId) const;
  void addPoints(std::int64_t userId, std::int64_t points, std::int64_t atMs);

  // Everyone with points in the period of `nowMs` (and in `city` unless it is empty), best
  // first, at most `count` of them; equal points are ordered by who reached them first.
  std::vector<Row> ranking(ScorePeriod period, const std::string& city, std::int64_t nowMs,
                           std::size_t count = SIZE_MAX) const;

  struct Standing {
    std::int64_t place = 0;  // of `userId`; 0 when it has no points in the ranking
    std::vector<Row> rows;   // in place order
  };
  // The rows of that ranking at places 1 to `top` and within `around` places of `userId`.
  Standing standing(ScorePeriod period, const std::string& city, std::int64_t nowMs,
                    std::int64_t userId, std::int64_t top, std::int64_t around) const;
  // True while a login or an addition of points is not yet durable: a ranking shown then must
  // wait for the writer.
  bool unsettled() const { return changesInFlight_ > 0; }

  // On a database several instances share: new accounts take their ids from `first` on, a
  // range no other instance uses (ids already loaded say nothing about what the others hand out).
  void takeIdsFrom(std::int64_t first) { nextUserId_ = first; }
  // An account or points another instance stored ("score_user" and "score_points" records);
  // an account this one changed since (in `ownLater`) stays as it is here.
  void applyRemoteUser(const Json& record, const std::vector<const Json*>& ownLater);
  void applyRemotePoints(const Json& record);

 private:
  struct Total {
    std::int64_t points = 0;
    std::int64_t reachedMs = 0;
  };
  // The rankings of one period, kept ordered as points come in.
  struct LiveRanking {
    std::string key;  // the period's key; "" until first asked for
    ScoreRankIndex world;
    std::unordered_map<std::string, ScoreRankIndex> byCity;
  };

  void count(std::int64_t userId, std::int64_t points, std::int64_t atMs);
  // Counts a change as in flight until it is durable.
  void noteChange();
  // The rankings of the period of `period` kind holding `nowMs`, built at their first request
  // (so only the periods asked for now are kept ordered).
  const LiveRanking& live(ScorePeriod period, std::int64_t nowMs) const;
  const ScoreRankIndex* index(ScorePeriod period, const std::string& city,
                              std::int64_t nowMs) const;
  // Moves a player whose city changed to its new city's rankings.
  void moveCity(std::int64_t userId, const std::string& from, const std::string& to);
  std::vector<Row> rowsFrom(const ScoreRankIndex& index, std::int64_t first,
                            std::size_t count) const;

  DurableWriter& writer_;
  std::map<std::int64_t, ScoreUser> users_;
  std::map<std::pair<std::int64_t, std::string>, std::int64_t> byDevice_;
  std::unordered_map<std::string, std::unordered_map<std::int64_t, Total>> totals_;
  std::int64_t nextUserId_ = 1;
  std::int64_t changesInFlight_ = 0;
  mutable std::array<LiveRanking, 3> live_;  // by ScorePeriod
};

}  // namespace qv::server
