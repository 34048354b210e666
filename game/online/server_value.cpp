/*
 * Builds the server-time placeholder and recognises it by whole-value equality, so an object with
 * further keys does not match.
 */
#include "game/online/server_value.h"

namespace qv::game {

nlohmann::json Firebase_DataBase_ServerValue_TIMESTAMP() { return {{".sv", "timestamp"}}; }

bool isServerTimestampPlaceholder(const nlohmann::json& value) {
  return value == Firebase_DataBase_ServerValue_TIMESTAMP();
}

}  // namespace qv::game
