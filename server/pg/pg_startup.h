#pragma once

#include "server/store/sql_database.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qv::server {

// What an instance reads from a shared database before it serves, besides the services' data.

// The secret kept under `name`, made with `make` by whichever instance asks first.
Result<std::string> sharedSecret(SqlDatabase& db, const std::string& name,
                                 const std::function<Result<std::string>()>& make);

// The number of the last change record, read in the same transaction as the data it goes with.
Result<std::int64_t> changeHead(SqlDatabase& db);

// How many score user ids one instance start reserves.
constexpr std::int64_t kScoreIdBlock = 1'000'000;
// The first id of a block of score user ids no other instance has.
Result<std::int64_t> takeScoreIdBlock(SqlDatabase& db);

// Removes change records older than every instance can still need.
Status pruneChangeLog(SqlDatabase& db);

}  // namespace qv::server
