/*
 * Converts database values between wire form and stored form, edits a stored tree at a location,
 * and builds the REST address of a location. Edits work on the stored form, where an array is a
 * plain object with number keys, so one element can be set or deleted like any other child.
 * Whether such an object reads as an array is decided afresh when it is turned back into wire
 * form.
 */
#include "engine/net/db_wire.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/net/url_text.h"

namespace qv {
namespace {

using nlohmann::json;

// The whole number a canonical array key stands for.
std::optional<std::size_t> arrayIndex(const std::string& key) {
  // At most nine digits, so the conversion cannot overflow. "0" passes, while "007" is refused and
  // keeps its object an object.
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  std::size_t n = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return n;
}

// The largest index when every key of `stored` is one and they are dense enough for an array.
std::optional<std::size_t> arrayLength(const json& stored) {
  if (stored.empty()) return std::nullopt;
  std::size_t largest = 0;
  for (const auto& [key, child] : stored.items()) {
    const auto index = arrayIndex(key);
    if (!index) return std::nullopt;
    largest = std::max(largest, *index);
  }
  // Keys 0 and 2 give length 3, since 2 is below 4; keys 0 and 5 are too sparse, since 5 is not.
  if (largest >= 2 * stored.size()) return std::nullopt;
  return largest + 1;
}

void eraseStored(json& root, const std::vector<std::string>& keys) {
  // The chain holds the nodes from the root down to the parent of the deleted key, so chain[i] is
  // the child of chain[i - 1] under keys[i - 1].
  std::vector<json*> chain{&root};
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    json* node = chain.back();
    if (!node->is_object()) return;
    const auto it = node->find(keys[i]);
    if (it == node->end()) return;
    chain.push_back(&*it);
  }
  if (!chain.back()->is_object()) return;
  chain.back()->erase(keys.back());
  // Walks back up and stops at the first parent that still has children. Deleting a/b/c from
  // {"a":{"b":{"c":1}},"k":1} removes b, then a, and leaves k.
  for (std::size_t i = chain.size() - 1; i > 0 && chain[i]->empty(); --i) {
    chain[i - 1]->erase(keys[i - 1]);
  }
  if (root.is_object() && root.empty()) root = nullptr;
}

}  // namespace

std::vector<std::string> splitDbPath(std::string_view path) {
  std::vector<std::string> keys;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view key = path.substr(0, slash);
    if (!key.empty()) keys.emplace_back(key);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return keys;
}

json toStoredForm(const json& wire) {
  if (!wire.is_array() && !wire.is_object()) return wire;
  json out = json::object();
  if (wire.is_array()) {
    for (std::size_t i = 0; i < wire.size(); ++i) {
      json child = toStoredForm(wire[i]);
      // Children are converted first, so emptiness travels upwards: in {"a":{}} the child becomes
      // null, is dropped, and the whole value becomes null too. Dropped array items keep their
      // number free, so later items do not move.
      if (!child.is_null()) out[std::to_string(i)] = std::move(child);
    }
  } else {
    for (const auto& [key, value] : wire.items()) {
      json child = toStoredForm(value);
      if (!child.is_null()) out[key] = std::move(child);
    }
  }
  return out.empty() ? json(nullptr) : out;
}

json toWireForm(const json& stored) {
  if (!stored.is_object()) return stored;
  if (const auto length = arrayLength(stored)) {
    json out = json::array();
    for (std::size_t i = 0; i < *length; ++i) out.push_back(nullptr);
    // arrayLength() has already accepted each key, so arrayIndex() has a value here and it lies
    // within the filled array.
    for (const auto& [key, child] : stored.items()) out[*arrayIndex(key)] = toWireForm(child);
    return out;
  }
  json out = json::object();
  for (const auto& [key, child] : stored.items()) out[key] = toWireForm(child);
  return out;
}

void setStored(json& root, const std::vector<std::string>& keys, json stored) {
  if (keys.empty()) {
    root = std::move(stored);
    return;
  }
  if (stored.is_null()) {
    eraseStored(root, keys);
    return;
  }
  json* node = &root;
  for (const auto& key : keys) {
    // Clears a null or a plain value on the way, so that the key can be created below it.
    if (!node->is_object()) *node = json::object();
    node = &(*node)[key];
  }
  *node = std::move(stored);
}

std::string dbLocationUrl(std::string_view instance, std::string_view path) {
  std::string url(withoutTrailingSlashes(instance));
  const auto keys = splitDbPath(path);
  // The root has no keys and still needs its slash: "<instance>/.json".
  if (keys.empty()) url.push_back('/');
  // Dots too: a key ".." must reach the database (which refuses it), not climb the address.
  for (const auto& key : keys) url.append("/").append(percentEncode(key, "."));
  url.append(".json");
  return url;
}

}  // namespace qv
