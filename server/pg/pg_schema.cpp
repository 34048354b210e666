#include "server/pg/pg_schema.h"

#include <string>
#include <vector>

namespace qv::server {
namespace {

constexpr std::int64_t kSchemaLock = 0x7363686d61;  // "schma"

// Step N brings version N - 1 to version N.
const std::vector<std::vector<const char*>>& migrations() {
  static const std::vector<std::vector<const char*>> steps = {
      {
          // Locations compare byte by byte, as the range scans under a location expect.
          "CREATE TABLE rtdb_leaf (instance TEXT COLLATE \"C\" NOT NULL,"
          " path TEXT COLLATE \"C\" NOT NULL, value TEXT NOT NULL, PRIMARY KEY (instance, path))",
          "CREATE TABLE game_seats (room TEXT PRIMARY KEY, seats TEXT NOT NULL)",
          "CREATE TABLE auth_account (uid TEXT PRIMARY KEY, refresh_digest TEXT NOT NULL UNIQUE,"
          " created_ms BIGINT NOT NULL)",
          "CREATE TABLE storage_object (name TEXT PRIMARY KEY, file TEXT NOT NULL,"
          " content_type TEXT NOT NULL, size BIGINT NOT NULL, md5 TEXT NOT NULL,"
          " token TEXT NOT NULL, generation BIGINT NOT NULL, created_ms BIGINT NOT NULL,"
          " updated_ms BIGINT NOT NULL, bytes BYTEA NOT NULL)",
          "CREATE TABLE room (id TEXT PRIMARY KEY, state TEXT NOT NULL)",
          // Two instances may make an account for one device at the same moment: both rows are
          // kept rather than one batch failing, and loading keeps one of them.
          "CREATE TABLE score_user (user_id BIGINT PRIMARY KEY, app_id BIGINT NOT NULL,"
          " device_id TEXT NOT NULL, google_id TEXT NOT NULL, user_name TEXT NOT NULL,"
          " user_city TEXT NOT NULL, photo_url TEXT NOT NULL, owner_uid TEXT NOT NULL)",
          "CREATE INDEX score_user_device ON score_user (app_id, device_id)",
          "CREATE TABLE score_points (id BIGSERIAL PRIMARY KEY, user_id BIGINT NOT NULL,"
          " points BIGINT NOT NULL, time_ms BIGINT NOT NULL)",
          "CREATE TABLE score_uuid (uuid TEXT PRIMARY KEY, time_ms BIGINT NOT NULL)",
          // Blocks of score user ids, one block per instance start.
          "CREATE SEQUENCE score_user_block",
          "CREATE TABLE server_secret (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
          "CREATE TABLE quorvel_change_head (seq BIGINT NOT NULL)",
          "INSERT INTO quorvel_change_head (seq) VALUES (0)",
          // `batch` numbers an instance's batches, so one whose commit was in doubt when its
          // connection broke is known again rather than written twice.
          "CREATE TABLE quorvel_change (seq BIGINT PRIMARY KEY, origin TEXT NOT NULL,"
          " batch BIGINT NOT NULL, kind TEXT NOT NULL, body TEXT NOT NULL,"
          " at TIMESTAMPTZ NOT NULL DEFAULT now())",
          "CREATE INDEX quorvel_change_at ON quorvel_change (at)",
          "CREATE INDEX quorvel_change_batch ON quorvel_change (origin, batch)",
      },
  };
  return steps;
}

Status migrate(SqlDatabase& db) {
  if (Status s = db.prepare("SELECT pg_advisory_xact_lock(?1)").bind(1, kSchemaLock).run(); !s) {
    return s;
  }
  if (Status s = db.exec("CREATE TABLE IF NOT EXISTS quorvel_schema (version INTEGER NOT NULL)");
      !s) {
    return s;
  }
  std::int64_t version = -1;
  const Status read = db.prepare("SELECT version FROM quorvel_schema").forEachRow(
      [&](const Statement& row) { version = row.integer(0); });
  if (!read) return read;
  if (version < 0) {
    if (Status s = db.exec("INSERT INTO quorvel_schema (version) VALUES (0)"); !s) return s;
    version = 0;
  }
  if (version > kPgSchemaVersion) {
    return failure("the database's schema is version " + std::to_string(version) +
                   ", newer than version " + std::to_string(kPgSchemaVersion) +
                   " this quorvel-server knows: run a newer quorvel-server on it");
  }
  const auto& steps = migrations();
  for (auto v = version; v < kPgSchemaVersion; ++v) {
    for (const char* sql : steps[static_cast<std::size_t>(v)]) {
      if (Status s = db.exec(sql); !s) {
        return failure("schema version " + std::to_string(v + 1) + ": " + s.error());
      }
    }
  }
  if (version == kPgSchemaVersion) return {};
  return db.prepare("UPDATE quorvel_schema SET version = ?1").bind(1, std::int64_t{kPgSchemaVersion})
      .run();
}

}  // namespace

Status migratePgSchema(SqlDatabase& db) {
  if (Status s = db.beginWrite(); !s) return s;
  Status migrated = migrate(db);
  if (migrated) migrated = db.exec("COMMIT");
  if (!migrated) (void)db.exec("ROLLBACK");
  return migrated;
}

}  // namespace qv::server
