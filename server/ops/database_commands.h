#pragma once

#include "server/core/clock.h"
#include "server/ops/operator_commands.h"
#include "server/rtdb/realtime_database.h"

#include <memory>

namespace qv::server {

// "get" {"instance", "path"}: the value at the location (wire form; null when nothing is there).
// "set" {"instance", "path", "value"}: writes the value there as a client's PUT would, listeners
// and all, but past the access rules; answers the value stored once it is durable.
// "instance" is "main" (the default) or "games"; "path" is "a/b/c" text.
void addDatabaseCommands(OperatorCommands& commands, RealtimeDatabase& db, DurableWriter& writer,
                         std::shared_ptr<const Clock> clock);

}  // namespace qv::server
