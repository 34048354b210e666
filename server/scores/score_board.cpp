#include "server/scores/score_board.h"

#include <algorithm>

namespace qv::server {
namespace {

void saveUser(DurableWriter& writer, const ScoreUser& u) {
  writer.write([u](Sqlite& db) {
    return db.prepare(
          "INSERT OR REPLACE INTO score_user (user_id, app_id, device_id, google_id, user_name,"
          " user_city, photo_url, owner_uid) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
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

Status ScoreBoard::createSchema(Sqlite& db) {
  const Status users = db.exec(
      "CREATE TABLE IF NOT EXISTS score_user (user_id INTEGER PRIMARY KEY, app_id INTEGER NOT NULL,"
      " device_id TEXT NOT NULL, google_id TEXT NOT NULL, user_name TEXT NOT NULL,"
      " user_city TEXT NOT NULL, photo_url TEXT NOT NULL, owner_uid TEXT NOT NULL DEFAULT '',"
      " UNIQUE (app_id, device_id))");
  if (!users) return users;
  // Databases made before accounts were bound lack the owner; their accounts start unbound.
  bool hasOwner = false;
  const Status looked =
      db.prepare("SELECT COUNT(*) FROM pragma_table_info('score_user') WHERE name = 'owner_uid'")
          .forEachRow([&](const Statement& row) { hasOwner = row.integer(0) > 0; });
  if (!looked) return looked;
  if (!hasOwner) {
    const Status added =
        db.exec("ALTER TABLE score_user ADD COLUMN owner_uid TEXT NOT NULL DEFAULT ''");
    if (!added) return added;
  }
  return db.exec(
      "CREATE TABLE IF NOT EXISTS score_points (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL,"
      " points INTEGER NOT NULL, time_ms INTEGER NOT NULL)");
}

Status ScoreBoard::load(Sqlite& db) {
  const Status users =
      db.prepare(
            "SELECT user_id, app_id, device_id, google_id, user_name, user_city, photo_url,"
            " owner_uid FROM score_user")
          .forEachRow([this](const Statement& row) {
            ScoreUser u{row.integer(0), row.integer(1), row.text(2), row.text(3),
                        row.text(4),    row.text(5),    row.text(6), row.text(7)};
            byDevice_[{u.appId, u.deviceId}] = u.userId;
            nextUserId_ = std::max(nextUserId_, u.userId + 1);
            users_[u.userId] = std::move(u);
          });
  if (!users) return users;
  return db.prepare("SELECT user_id, points, time_ms FROM score_points ORDER BY id")
      .forEachRow([this](const Statement& row) {
        count(row.integer(0), row.integer(1), row.integer(2));
      });
}

const ScoreUser* ScoreBoard::login(const ScoreUser& fields) {
  const auto key = std::make_pair(fields.appId, fields.deviceId);
  auto found = byDevice_.find(key);
  if (found != byDevice_.end()) {
    const std::string& owner = users_[found->second].ownerUid;
    if (!owner.empty() && owner != fields.ownerUid) return nullptr;
  } else {
    found = byDevice_.emplace(key, nextUserId_++).first;
  }
  ScoreUser& u = users_[found->second];
  const ScoreUser before = u;
  u = fields;
  u.userId = found->second;
  if (before.userId != u.userId || before.googleId != u.googleId ||
      before.userName != u.userName || before.userCity != u.userCity ||
      before.userPhotoUrl != u.userPhotoUrl || before.ownerUid != u.ownerUid) {
    saveUser(writer_, u);
  }
  return &u;
}

const ScoreUser* ScoreBoard::user(std::int64_t userId) const {
  const auto it = users_.find(userId);
  return it == users_.end() ? nullptr : &it->second;
}

void ScoreBoard::addPoints(std::int64_t userId, std::int64_t points, std::int64_t atMs) {
  count(userId, points, atMs);
  writer_.write([userId, points, atMs](Sqlite& db) {
    return db.prepare("INSERT INTO score_points (user_id, points, time_ms) VALUES (?1, ?2, ?3)")
        .bind(1, userId)
        .bind(2, points)
        .bind(3, atMs)
        .run();
  });
}

void ScoreBoard::count(std::int64_t userId, std::int64_t points, std::int64_t atMs) {
  for (ScorePeriod p : {ScorePeriod::Week, ScorePeriod::Month, ScorePeriod::Total}) {
    Total& t = totals_[scorePeriodKey(p, atMs)][userId];
    t.points += points;
    t.reachedMs = std::max(t.reachedMs, atMs);
  }
}

std::vector<ScoreBoard::Row> ScoreBoard::ranking(ScorePeriod period, const std::string& city,
                                                 std::int64_t nowMs) const {
  struct Entry {
    const ScoreUser* user;
    Total total;
  };
  std::vector<Entry> entries;
  const auto it = totals_.find(scorePeriodKey(period, nowMs));
  if (it != totals_.end()) {
    for (const auto& [userId, total] : it->second) {
      const ScoreUser* u = user(userId);
      if (!u || total.points <= 0 || (!city.empty() && u->userCity != city)) continue;
      entries.push_back({u, total});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.total.points != b.total.points) return a.total.points > b.total.points;
    if (a.total.reachedMs != b.total.reachedMs) return a.total.reachedMs < b.total.reachedMs;
    return a.user->userId < b.user->userId;
  });
  std::vector<Row> rows;
  rows.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    rows.push_back({entries[i].user, entries[i].total.points, static_cast<std::int64_t>(i + 1)});
  }
  return rows;
}

}  // namespace qv::server
