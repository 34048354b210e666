#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The realtime database's value forms. A value comes in "wire form" (any JSON); the database
// keeps it in "stored form": objects, texts, numbers and booleans only, arrays as objects
// keyed "0", "1" ..., no nulls and no empty objects.

// The most keys a location and the levels of its value may add up to in the database.
inline constexpr std::size_t kMaxDbDepth = 32;

// The keys of a location: "/Users/abc/" gives {"Users", "abc"}; "" and "/" give none.
std::vector<std::string> splitDbPath(std::string_view path);

nlohmann::json toStoredForm(const nlohmann::json& wire);
// An object whose keys are all whole numbers ("0", "17", not "007"), the largest below twice
// their count, reads as an array with nulls in the gaps: the database answers so.
nlohmann::json toWireForm(const nlohmann::json& stored);

// Puts `stored` at `keys` inside `root` (both stored form). Null deletes and takes parents
// left empty with it; a text or number on the way becomes an object.
void setStored(nlohmann::json& root, const std::vector<std::string>& keys, nlohmann::json stored);

// The REST address of a location: "<instance>/<key>/<key>.json", every key percent-encoded
// (dots too) so that no key can change the path or the query.
std::string dbLocationUrl(std::string_view instance, std::string_view path);

}  // namespace qv
