/*
 * Walks one JSON map and looks each key up in the other, reporting differences as they are met;
 * the remaining helpers copy or look up maps with the same tolerance for values of another kind.
 */
#include "game/online/map_difference.h"

namespace qv::game {

namespace {

bool isMap(const nlohmann::json* map) { return map != nullptr && map->is_object(); }

}  // namespace

void OnlineRooms_mapDiference_value(const nlohmann::json* newMap, const nlohmann::json* oldMap,
                                    const KeyReport& report) {
  if (!isMap(newMap) || !isMap(oldMap)) return;
  for (const auto& [key, value] : newMap->items()) {
    const auto old = oldMap->find(key);
    // A key missing from the old map is new, not changed, and is left to the key routine.
    if (old != oldMap->end() && *old != value) report(key);
  }
}

void OnlineRooms_mapDiference_key(const nlohmann::json* referenceMap, const nlohmann::json* probeMap,
                                  const KeyReport& report) {
  if (!isMap(probeMap)) return;
  const bool haveReference = isMap(referenceMap);
  for (const auto& [key, value] : probeMap->items()) {
    if (!haveReference || !referenceMap->contains(key)) report(key);
  }
}

void OnlineRooms_listCopy_withMaps(nlohmann::json& destination, const nlohmann::json& source) {
  // The destination is reset before the source is read, so the two must be different values.
  destination = nlohmann::json::array();
  if (!source.is_array()) return;
  for (const auto& element : source) {
    if (element.is_object()) destination.push_back(element);
  }
}

const nlohmann::json* mapAt(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  if (it == record.end() || !it->is_object()) return nullptr;
  // Points into the record, so it is valid only while that element stays in place.
  return &*it;
}

}  // namespace qv::game
