/*
 * Keeps score accounts and point sums in memory, answers rankings from them, and hands each local
 * change to the writer for storage. Points pass through count(), which adds them to the week,
 * month and total sums in totals_ and updates the ordered rankings in live_ if those are for the
 * same period. live() builds such a ranking from the sums when a period is first asked for, so
 * totals_ is the source and live_ can be rebuilt from it. Changes from other instances update
 * memory only and are neither written nor published again.
 */
#include "server/scores/score_board.h"

#include <algorithm>

namespace qv::server {
namespace {

// Used as an index into live_, so the enumerators must have the values 0 to 2.
std::size_t slot(ScorePeriod period) { return static_cast<std::size_t>(period); }

constexpr ScorePeriod kPeriods[] = {ScorePeriod::Week, ScorePeriod::Month, ScorePeriod::Total};

// The keys must match those userFromRecord() reads: a key it doesn't find becomes 0 or an empty
// string without an error.
Json userRecord(const ScoreUser& u) {
  return Json{{"userId", u.userId},     {"appId", u.appId},       {"deviceId", u.deviceId},
              {"googleId", u.googleId}, {"userName", u.userName}, {"userCity", u.userCity},
              {"photo", u.userPhotoUrl}, {"owner", u.ownerUid}};
}

ScoreUser userFromRecord(const Json& r) {
  return ScoreUser{r.value("userId", std::int64_t{0}), r.value("appId", std::int64_t{0}),
                   r.value("deviceId", ""),           r.value("googleId", ""),
                   r.value("userName", ""),           r.value("userCity", ""),
                   r.value("photo", ""),              r.value("owner", "")};
}

// The lambda holds its own copy of the account, so later logins don't alter what this write
// stores. On a known user_id the app and device ids stay as first inserted.
void saveUser(DurableWriter& writer, const ScoreUser& u) {
  if (writer.publishing()) writer.publish("score_user", userRecord(u));
  writer.write([u](SqlDatabase& db) {
    return db.prepare(
          "INSERT INTO score_user (user_id, app_id, device_id, google_id, user_name,"
          " user_city, photo_url, owner_uid) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
          " ON CONFLICT (user_id) DO UPDATE SET google_id = excluded.google_id,"
          " user_name = excluded.user_name, user_city = excluded.user_city,"
          " photo_url = excluded.photo_url, owner_uid = excluded.owner_uid")
        .bind(1, u.userId)
        .bind(2, u.appId)
        .bind(3, u.deviceId)
        .bind(4, u.googleId)
        .bind(5, u.userName)
        .bind(6, u.userCity)
        .bind(7, u.userPhotoUrl)
        .bind(8, u.ownerUid)
        .run();
  });
}

}  // namespace

Status ScoreBoard::createSchema(SqlDatabase& db) {
  const Status users = db.exec(
      "CREATE TABLE IF NOT EXISTS score_user (user_id INTEGER PRIMARY KEY, app_id INTEGER NOT NULL,"
      " device_id TEXT NOT NULL, google_id TEXT NOT NULL, user_name TEXT NOT NULL,"
      " user_city TEXT NOT NULL, photo_url TEXT NOT NULL, owner_uid TEXT NOT NULL DEFAULT '',"
      " UNIQUE (app_id, device_id))");
  if (!users) return users;
  // Databases made before accounts were bound lack the owner; their accounts start unbound.
  bool hasOwner = false;
  // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the column has to be looked
  // for separately.
  const Status looked =
      db.prepare("SELECT COUNT(*) FROM pragma_table_info('score_user') WHERE name = 'owner_uid'")
          .forEachRow([&](const Statement& row) { hasOwner = row.integer(0) > 0; });
  if (!looked) return looked;
  if (!hasOwner) {
    // SQLite adds a NOT NULL column only with a default that is not null; here it also marks the
    // old accounts as having no owner.
    const Status added =
        db.exec("ALTER TABLE score_user ADD COLUMN owner_uid TEXT NOT NULL DEFAULT ''");
    if (!added) return added;
  }
  return db.exec(
      "CREATE TABLE IF NOT EXISTS score_points (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL,"
      " points INTEGER NOT NULL, time_ms INTEGER NOT NULL)");
}

Status ScoreBoard::load(SqlDatabase& db) {
  const Status users =
      db.prepare(
            "SELECT user_id, app_id, device_id, google_id, user_name, user_city, photo_url,"
            " owner_uid FROM score_user")
          .forEachRow([this](const Statement& row) {
            ScoreUser u{row.integer(0), row.integer(1), row.text(2), row.text(3),
                        row.text(4),    row.text(5),    row.text(6), row.text(7)};
            byDevice_[{u.appId, u.deviceId}] = u.userId;
            // Keeps new ids above the loaded ones: after ids 3 and 7 the next is 8.
            nextUserId_ = std::max(nextUserId_, u.userId + 1);
            users_[u.userId] = std::move(u);
          });
  if (!users) return users;
  return db.prepare("SELECT user_id, points, time_ms FROM score_points ORDER BY id")
      .forEachRow([this](const Statement& row) {
        count(row.integer(0), row.integer(1), row.integer(2));
      });
}

// Finds or makes the account, overwrites its fields, and stores it only if something differs, so a
// repeated login with the same data costs no write. The returned pointer leads into users_, a
// std::map, and stays valid when other accounts are added.
const ScoreUser* ScoreBoard::login(const ScoreUser& fields) {
  const auto key = std::make_pair(fields.appId, fields.deviceId);
  auto found = byDevice_.find(key);
  if (found != byDevice_.end()) {
    const std::string& owner = users_[found->second].ownerUid;
    // Must come before any change, since a refused login may leave no trace.
    if (!owner.empty() && owner != fields.ownerUid) return nullptr;
  } else {
    found = byDevice_.emplace(key, nextUserId_++).first;
  }
  ScoreUser& u = users_[found->second];
  // For an account just made, `before` is a default ScoreUser with userId 0. That differs from the
  // new id, which is how the code below tells a first login from a later one.
  const ScoreUser before = u;
  u = fields;
  // The assignment above also took over the caller's userId, so the account's own id is put back.
  u.userId = found->second;
  if (before.userId == u.userId && before.userCity != u.userCity) {
    moveCity(u.userId, before.userCity, u.userCity);
  }
  if (before.userId != u.userId || before.googleId != u.googleId ||
      before.userName != u.userName || before.userCity != u.userCity ||
      before.userPhotoUrl != u.userPhotoUrl || before.ownerUid != u.ownerUid) {
    saveUser(writer_, u);
    noteChange();
  }
  return &u;
}

const ScoreUser* ScoreBoard::user(std::int64_t userId) const {
  const auto it = users_.find(userId);
  return it == users_.end() ? nullptr : &it->second;
}

// The sums change at once, ahead of the stored row; until that row is durable, unsettled() tells
// callers that a ranking may show points not yet on disk.
void ScoreBoard::addPoints(std::int64_t userId, std::int64_t points, std::int64_t atMs) {
  count(userId, points, atMs);
  writer_.write([userId, points, atMs](SqlDatabase& db) {
    return db.prepare("INSERT INTO score_points (user_id, points, time_ms) VALUES (?1, ?2, ?3)")
        .bind(1, userId)
        .bind(2, points)
        .bind(3, atMs)
        .run();
  });
  if (writer_.publishing()) {
    writer_.publish("score_points", Json{{"userId", userId}, {"points", points}, {"at", atMs}});
  }
  noteChange();
}

void ScoreBoard::applyRemoteUser(const Json& record, const std::vector<const Json*>& ownLater) {
  ScoreUser fields = userFromRecord(record);
  // A record without a userId reads as 0 and is ignored; valid ids start at 1.
  if (fields.userId <= 0) return;
  for (const Json* mine : ownLater) {
    if (mine->value("userId", std::int64_t{0}) == fields.userId) return;
  }
  const auto found = users_.find(fields.userId);
  // Has to run before the account is replaced below, while the old city is still known.
  if (found != users_.end() && found->second.userCity != fields.userCity) {
    moveCity(fields.userId, found->second.userCity, fields.userCity);
  }
  // Two instances that made an account for one device at once keep the first one known here.
  byDevice_.emplace(std::make_pair(fields.appId, fields.deviceId), fields.userId);
  users_[fields.userId] = std::move(fields);
}

void ScoreBoard::applyRemotePoints(const Json& record) {
  count(record.value("userId", std::int64_t{0}), record.value("points", std::int64_t{0}),
        record.value("at", std::int64_t{0}));
}

void ScoreBoard::noteChange() {
  ++changesInFlight_;
  writer_.whenDurable([this] { --changesInFlight_; });
}

// Adds the points to three sums, one for each kind of period. A player going from 30 to 35 is
// taken out of the live rankings as 30 and put back as 35.
void ScoreBoard::count(std::int64_t userId, std::int64_t points, std::int64_t atMs) {
  const ScoreUser* u = user(userId);
  for (ScorePeriod p : kPeriods) {
    const std::string key = scorePeriodKey(p, atMs);
    Total& t = totals_[key][userId];
    // Copied before the sum changes: the entry must be erased with the points and time it was
    // inserted with.
    const ScoreStanding before{t.points, t.reachedMs, userId};
    t.points += points;
    // Points that arrive late with an older time don't move it back: 4000 followed by 3000 stays
    // 4000.
    t.reachedMs = std::max(t.reachedMs, atMs);
    LiveRanking& ranked = live_[slot(p)];
    // Without an account there is no city to rank under, and a period that isn't live needs only
    // its sum, from which live() can build it later.
    if (!u || ranked.key != key) continue;
    const ScoreStanding after{t.points, t.reachedMs, userId};
    for (ScoreRankIndex* index : {&ranked.world, &ranked.byCity[u->userCity]}) {
      // Only sums above zero are ranked, so an entry exists to erase only if the old sum was
      // positive. live() and moveCity() keep to the same rule.
      if (before.points > 0) index->erase(before);
      if (after.points > 0) index->insert(after);
    }
  }
}

// Only the city rankings change, since a standing holds no city and the world order stays the
// same. Rankings not yet built are skipped; they will take the city from the account.
void ScoreBoard::moveCity(std::int64_t userId, const std::string& from, const std::string& to) {
  for (LiveRanking& ranked : live_) {
    if (ranked.key.empty()) continue;
    const auto period = totals_.find(ranked.key);
    if (period == totals_.end()) continue;
    const auto t = period->second.find(userId);
    if (t == period->second.end() || t->second.points <= 0) continue;
    const ScoreStanding s{t->second.points, t->second.reachedMs, userId};
    ranked.byCity[from].erase(s);
    ranked.byCity[to].insert(s);
  }
}

// Holds one period of each kind. Asking for another week replaces the ranking of the previous one,
// and going back builds it again from totals_. This is const for callers because live_ is mutable.
const ScoreBoard::LiveRanking& ScoreBoard::live(ScorePeriod period, std::int64_t nowMs) const {
  LiveRanking& ranked = live_[slot(period)];
  const std::string key = scorePeriodKey(period, nowMs);
  if (ranked.key == key) return ranked;
  // The key is set even if the period has no points yet, so that count() keeps the ranking up to
  // date from here on.
  ranked = LiveRanking{key, {}, {}};
  const auto it = totals_.find(key);
  if (it == totals_.end()) return ranked;
  for (const auto& [userId, total] : it->second) {
    const ScoreUser* u = user(userId);
    if (!u || total.points <= 0) continue;
    const ScoreStanding s{total.points, total.reachedMs, userId};
    ranked.world.insert(s);
    ranked.byCity[u->userCity].insert(s);
  }
  return ranked;
}

const ScoreRankIndex* ScoreBoard::index(ScorePeriod period, const std::string& city,
                                        std::int64_t nowMs) const {
  const LiveRanking& ranked = live(period, nowMs);
  if (city.empty()) return &ranked.world;
  // Uses find() so that asking for an unknown city adds no empty ranking.
  const auto it = ranked.byCity.find(city);
  return it == ranked.byCity.end() ? nullptr : &it->second;
}

std::vector<ScoreBoard::Row> ScoreBoard::rowsFrom(const ScoreRankIndex& index, std::int64_t first,
                                                  std::size_t count) const {
  std::vector<Row> rows;
  std::int64_t place = first;
  for (const ScoreStanding& s : index.from(first, count)) {
    // user() finds an account here, because only players with one are put into a ranking and
    // users_ is never erased from.
    rows.push_back({user(s.userId), s.points, place++});
  }
  return rows;
}

std::vector<ScoreBoard::Row> ScoreBoard::ranking(ScorePeriod period, const std::string& city,
                                                 std::int64_t nowMs, std::size_t count) const {
  const ScoreRankIndex* ranked = index(period, city, nowMs);
  // The default `count` is SIZE_MAX, so it is cut to the number of ranked players first.
  return ranked ? rowsFrom(*ranked, 1, std::min(count, ranked->size())) : std::vector<Row>{};
}

ScoreBoard::Standing ScoreBoard::standing(ScorePeriod period, const std::string& city,
                                          std::int64_t nowMs, std::int64_t userId,
                                          std::int64_t top, std::int64_t around) const {
  Standing out;
  const ScoreRankIndex* ranked = index(period, city, nowMs);
  if (!ranked) return out;
  const auto totals = totals_.find(scorePeriodKey(period, nowMs));
  if (totals != totals_.end()) {
    const auto mine = totals->second.find(userId);
    if (mine != totals->second.end()) {
      out.place = ranked->placeOf({mine->second.points, mine->second.reachedMs, userId});
    }
  }
  out.rows = rowsFrom(*ranked, 1, static_cast<std::size_t>(top));
  if (out.place == 0) return out;
  // The caller's neighbours, less those already among the top rows.
  const std::int64_t first = std::max(out.place - around, top + 1);
  const std::int64_t last = out.place + around;
  if (last >= first) {
    for (Row& row : rowsFrom(*ranked, first, static_cast<std::size_t>(last - first + 1))) {
      out.rows.push_back(row);
    }
  }
  return out;
}

}  // namespace qv::server
