#include "server/rtdb/rtdb_store.h"

#include "engine/net/json_reader.h"
#include "server/core/log.h"

namespace quorvel::server {
namespace {

constexpr std::size_t kMaxStoredLeafBytes = std::size_t{64} << 20;

void insertLeaves(Statement& insert, const std::string& instance, const std::string& at,
                  const Json& value) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      insertLeaves(insert, instance, at + "/" + key, child);
    }
    return;
  }
  insert.bind(1, instance).bind(2, at).bind(3, toText(value));
  insert.run();
}

}  // namespace

void RtdbStore::createSchema(Sqlite& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS rtdb_leaf ("
      " instance TEXT NOT NULL, path TEXT NOT NULL, value TEXT NOT NULL,"
      " PRIMARY KEY (instance, path)) WITHOUT ROWID");
}

void RtdbStore::load(Sqlite& db, const std::string& instance, DataTree& tree) {
  Statement& rows = db.prepare("SELECT path, value FROM rtdb_leaf WHERE instance = ?1");
  rows.bind(1, instance);
  while (rows.step()) {
    std::string error;
    const auto path = DbPath::parse(rows.text(0), false, &error);
    // The server's own rows: no size a write could reach is refused.
    auto value = qv::readJson(rows.text(1), {.maxBytes = kMaxStoredLeafBytes}).value;
    if (!path || !value) {
      logLine("rtdb: skipped a damaged row of " + instance + " at " + rows.text(0));
      continue;
    }
    tree.set(*path, std::move(*value));
  }
  rows.reset();
}

void RtdbStore::replace(Sqlite& db, const std::string& instance, const DbPath& path,
                        const Json& stored) {
  const std::string at = path.indexKey();
  Statement& dropExact = db.prepare("DELETE FROM rtdb_leaf WHERE instance = ?1 AND path = ?2");
  DbPath above = path;
  while (!above.isRoot()) {
    above = above.parent();
    if (above.isRoot()) break;
    dropExact.bind(1, instance).bind(2, above.indexKey());
    dropExact.run();
  }
  dropExact.bind(1, instance).bind(2, at);
  dropExact.run();
  Statement& dropBelow = db.prepare(
      "DELETE FROM rtdb_leaf WHERE instance = ?1 AND path >= ?2 AND path < ?3");
  dropBelow.bind(1, instance).bind(2, at + "/").bind(3, at + "0");
  dropBelow.run();
  if (!stored.is_null()) {
    insertLeaves(db.prepare("INSERT INTO rtdb_leaf (instance, path, value) VALUES (?1, ?2, ?3)"),
                 instance, at, stored);
  }
}

}  // namespace quorvel::server
