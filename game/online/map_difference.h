#pragma once
// The two routines that turn a fresh copy of a record into change reports, one per differing key,
// and the copy of a list of message maps. A missing map is a null pointer or a value that is not
// an object; neither routine fails on one.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace qv::game {

// Called at once for each key found, inside the walk (a room or game controller stores the key
// in its `var_change` and raises its signal there).
using KeyReport = std::function<void(const std::string& key)>;

// Keys present in both maps whose values differ, in the new map's order.
void OnlineRooms_mapDiference_value(const nlohmann::json* newMap, const nlohmann::json* oldMap,
                                    const KeyReport& report);

// Keys of the probe map that the reference map lacks; every probe key when the reference is
// missing. (old, new) reports keys that appeared, (new, old) keys that went.
void OnlineRooms_mapDiference_key(const nlohmann::json* referenceMap, const nlohmann::json* probeMap,
                                  const KeyReport& report);

// The destination becomes an array holding a copy of each map of the source, in order. Elements
// that are not maps are left out, so readers of the copy meet only maps.
void OnlineRooms_listCopy_withMaps(nlohmann::json& destination, const nlohmann::json& source);

// The map under `key` of an object, or null when there is none.
const nlohmann::json* mapAt(const nlohmann::json& record, const char* key);

}  // namespace qv::game
