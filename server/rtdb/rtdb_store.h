#pragma once

#include "server/rtdb/data_tree.h"
#include "server/sqlite/sqlite.h"

#include <string>

namespace qv::server {

// Keeps a database instance in SQLite as one row per leaf (location text, JSON of the value), so
// a small write touches few rows and a subtree is a range of locations.
class RtdbStore {
 public:
  static Status createSchema(Sqlite& db);
  static Status load(Sqlite& db, const std::string& instance, DataTree& tree);
  // Makes the rows under `path` (and any leaf row above it) hold `stored`, the value now there.
  static Status replace(Sqlite& db, const std::string& instance, const DbPath& path,
                      const Json& stored);
};

}  // namespace qv::server
