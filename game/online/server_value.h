#pragma once
// The database's server-time placeholder: written anywhere inside a value, the database puts its
// own current time (milliseconds since 1970) in its place.

#include <nlohmann/json.hpp>

namespace qv::game {

nlohmann::json Firebase_DataBase_ServerValue_TIMESTAMP();

bool isServerTimestampPlaceholder(const nlohmann::json& value);

}  // namespace qv::game
