/*
 * Checks the two difference walks through shared tables, then the list copy and the server time
 * placeholder. Each helper collects the reported keys into a vector, so a comparison covers which
 * keys came, how often and in what order.
 */
#include "game/online/map_difference.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/online/server_value.h"

namespace qv::game {
namespace {

using nlohmann::json;
using Keys = std::vector<std::string>;

// A missing map in a case: the pointer handed over is null.
const json kMissing = nullptr;

// Turns the null marker into a null pointer, while other values that are no map still arrive as a
// real pointer. This lets a table reach both forms of a missing map.
const json* orNull(const json& map) { return map.is_null() ? nullptr : &map; }

// `first` and `second` are in argument order: new then old for the value walk, reference then
// probe for the key walk.
struct Case {
  const char* what;
  json first;
  json second;
  Keys reported;
};

Keys valueDifference(const Case& c) {
  Keys keys;
  OnlineRooms_mapDiference_value(orNull(c.first), orNull(c.second), [&](const std::string& k) { keys.push_back(k); });
  return keys;
}

Keys keyDifference(const Case& c) {
  Keys keys;
  OnlineRooms_mapDiference_key(orNull(c.first), orNull(c.second), [&](const std::string& k) { keys.push_back(k); });
  return keys;
}

// A new key and a vanished key are both silent here, since only keys held by both maps are
// compared. "1" and 1 differ by type. The json object keeps its keys sorted, so "b" written before
// "a" is still reported second.
TEST(MapDifference, ValueReportsKeysOfBothMapsWhoseValuesDiffer) {
  const Case cases[] = {
      {"only b changed; c is new", {{"a", 1}, {"b", 3}, {"c", 0}}, {{"a", 1}, {"b", 2}}, {"b"}},
      {"a key only the old map holds", {{"a", 1}}, {{"a", 1}, {"z", 5}}, {}},
      {"type change counts", {{"a", "1"}}, {{"a", 1}}, {"a"}},
      {"several, in key order", {{"b", 0}, {"a", 0}}, {{"a", 1}, {"b", 1}}, {"a", "b"}},
      {"new map missing", kMissing, {{"a", 1}}, {}},
      {"old map missing", {{"a", 1}}, kMissing, {}},
      {"old value not a map", {{"a", 1}}, json::array({1}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(valueDifference(c), c.reported) << c.what;
}

// Swapping the arguments turns appeared into gone: of x, y and y, z, one order gives "z" and the
// other "x". The differing values of "y" are not reported. A missing reference reports everything,
// a missing probe nothing.
TEST(MapDifference, KeyReportsProbeKeysTheReferenceLacks) {
  const json oldMap = {{"x", 1}, {"y", 1}};
  const json newMap = {{"y", 2}, {"z", 1}};
  const Case cases[] = {
      {"(old, new): appeared", oldMap, newMap, {"z"}},
      {"(new, old): gone", newMap, oldMap, {"x"}},
      {"(new missing, old): every old key gone", kMissing, oldMap, {"x", "y"}},
      {"reference not a map: every probe key", json(3), oldMap, {"x", "y"}},
      {"probe missing: nothing", oldMap, kMissing, {}},
      {"probe not a map: nothing", oldMap, json("x"), {}},
      {"same keys: nothing", oldMap, {{"x", 9}, {"y", 9}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(keyDifference(c), c.reported) << c.what;
}

TEST(MapDifference, ReportsRunInsideTheWalk) {
  // A reaction that reads the key at once sees each key in turn, not only the last.
  std::string varChange;
  Keys seen;
  const json fresh = {{"a", 1}, {"b", 1}};
  // The variable is overwritten on each call and copied at once; reports delayed until after the
  // walk would not match this use.
  OnlineRooms_mapDiference_key(nullptr, &fresh, [&](const std::string& k) {
    varChange = k;
    seen.push_back(varChange);
  });
  EXPECT_EQ(seen, (Keys{"a", "b"}));
}

// The result is an array in every case, even when the source is not one.
TEST(ListCopy, CopiesTheMapsInOrderAndDropsTheRest) {
  struct ListCase {
    const char* what;
    json source;
    json copy;
  };
  const json m1 = {{"player", "a"}, {"msg", "hi"}};
  const json m2 = {{"player", "b"}, {"msg", "yo"}};
  const ListCase cases[] = {
      {"two maps", json::array({m1, m2}), json::array({m1, m2})},
      {"a text among maps", json::array({m1, "x", m2}), json::array({m1, m2})},
      {"not a list", json::object(), json::array()},
      {"empty", json::array(), json::array()},
  };
  for (const ListCase& c : cases) {
    // Starts with an old entry to show that the copy replaces the list and does not append to it.
    json destination = json::array({{{"old", 1}}});
    OnlineRooms_listCopy_withMaps(destination, c.source);
    EXPECT_EQ(destination, c.copy) << c.what;
  }
}

// Both the key and its value must match: another ".sv" operation and a plain number are refused.
TEST(ServerValue, PlaceholderIsTheDatabasesTimestampObject) {
  const json placeholder = Firebase_DataBase_ServerValue_TIMESTAMP();
  EXPECT_EQ(placeholder.dump(), R"({".sv":"timestamp"})");
  EXPECT_TRUE(isServerTimestampPlaceholder(placeholder));
  EXPECT_FALSE(isServerTimestampPlaceholder(json{{".sv", "increment"}}));
  EXPECT_FALSE(isServerTimestampPlaceholder(json(1700000000000)));
}

}  // namespace
}  // namespace qv::game
