#pragma once

#include "server/rtdb/data_tree.h"
#include "server/store/sql_database.h"

#include <string>

namespace qv::server {

// Keeps a database instance in SQLite as one row per leaf (location text, JSON of the value), so
// a small write touches few rows and a subtree is a range of locations.
class RtdbStore {
 public:
  static Status createSchema(SqlDatabase& db);
  static Status load(SqlDatabase& db, const std::string& instance, DataTree& tree);
  // Makes the rows under `path` (and any leaf row above it) hold `stored`, the value now there.
  static Status replace(SqlDatabase& db, const std::string& instance, const DbPath& path,
                      const Json& stored);
};

}  // namespace qv::server
