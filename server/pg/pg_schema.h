#pragma once

#include "server/store/sql_database.h"

namespace qv::server {

// The version of the tables this server reads and writes in a PostgreSQL database.
constexpr int kPgSchemaVersion = 1;

// Creates the tables, or brings an older version up to kPgSchemaVersion, in one transaction
// under a lock, so instances starting together do it once. A database whose schema is newer
// than this server knows is refused: the server would misread what a newer one wrote.
Status migratePgSchema(SqlDatabase& db);

}  // namespace qv::server
