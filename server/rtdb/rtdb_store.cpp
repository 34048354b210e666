/*
 * Stores a tree as one SQLite row per leaf and builds it again from those rows. replace() first
 * removes each row that the new value contradicts, above, at and below the location, and then
 * inserts the new leaves. It runs several statements and opens no transaction, so a caller that
 * needs them to take effect together must provide one.
 */
#include "server/rtdb/rtdb_store.h"

#include "engine/net/json_reader.h"
#include "server/core/log.h"

namespace qv::server {
namespace {

constexpr std::size_t kMaxStoredLeafBytes = std::size_t{64} << 20;

// Recurses to the leaves and joins the keys into the path: {"a":{"x":1},"b":2} at "Users/u" gives
// the rows "Users/u/a/x" and "Users/u/b". An empty object adds no row. The first failure ends the
// recursion.
Status insertLeaves(Statement& insert, const std::string& instance, const std::string& at,
                    const Json& value) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      if (Status s = insertLeaves(insert, instance, at + "/" + key, child); !s) return s;
    }
    return {};
  }
  return insert.bind(1, instance).bind(2, at).bind(3, toText(value)).run();
}

}  // namespace

Status RtdbStore::createSchema(SqlDatabase& db) {
  return db.exec(
      "CREATE TABLE IF NOT EXISTS rtdb_leaf ("
      " instance TEXT NOT NULL, path TEXT NOT NULL, value TEXT NOT NULL,"
      " PRIMARY KEY (instance, path)) WITHOUT ROWID");
}

Status RtdbStore::load(SqlDatabase& db, const std::string& instance, DataTree& tree) {
  // Rows are set into the tree one by one without clearing it first. A row that can't be parsed is
  // logged and left out, and the load goes on.
  return db.prepare("SELECT path, value FROM rtdb_leaf WHERE instance = ?1")
      .bind(1, instance)
      .forEachRow([&](const Statement& row) {
        const Result<DbPath> path = DbPath::parse(row.text(0), false);
        // The server's own rows: no size a write could reach is refused.
        auto value = qv::readJson(row.text(1), {.maxBytes = kMaxStoredLeafBytes}).value;
        if (!path || !value) {
          logLine("rtdb: skipped a damaged row of " + instance + " at " + row.text(0));
          return;
        }
        tree.set(*path, std::move(*value));
      });
}

Status RtdbStore::replace(SqlDatabase& db, const std::string& instance, const DbPath& path,
                          const Json& stored) {
  const std::string at = path.indexKey();
  Statement& dropExact = db.prepare("DELETE FROM rtdb_leaf WHERE instance = ?1 AND path = ?2");
  DbPath above = path;
  // A leaf above the location can't stay once something is stored below it: if "a/b" held 5 and
  // "a/b/c" is written, the row "a/b" has to go.
  while (!above.isRoot()) {
    above = above.parent();
    if (above.isRoot()) break;
    if (Status s = dropExact.bind(1, instance).bind(2, above.indexKey()).run(); !s) return s;
  }
  if (Status s = dropExact.bind(1, instance).bind(2, at).run(); !s) return s;
  // "0" is the character right after "/", so this range holds exactly the paths that start with
  // `at` and a slash. For "a/b" it takes "a/b/c" but neither "a/bc" nor "a/b-c".
  const Status droppedBelow =
      db.prepare("DELETE FROM rtdb_leaf WHERE instance = ?1 AND path >= ?2 AND path < ?3")
          .bind(1, instance)
          .bind(2, at + "/")
          .bind(3, at + "0")
          .run();
  // A null is finished with the deletions. Otherwise the plain INSERT finds no row of the same
  // key, as they were just removed.
  if (!droppedBelow || stored.is_null()) return droppedBelow;
  Statement& insert =
      db.prepare("INSERT INTO rtdb_leaf (instance, path, value) VALUES (?1, ?2, ?3)");
  return insertLeaves(insert, instance, at, stored);
}

}  // namespace qv::server
