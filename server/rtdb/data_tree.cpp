#include "server/rtdb/data_tree.h"

#include <charconv>
#include <cmath>

namespace quorvel::server {
namespace {

std::optional<std::string> checkValueAt(const Json& value, std::size_t depth) {
  if (value.is_object()) {
    if (!value.empty() && depth + 1 > kMaxDbDepth) return "data nested deeper than 32 levels";
    for (const auto& [key, child] : value.items()) {
      if (auto bad = checkDbKey(key)) return "Invalid key \"" + key.substr(0, 64) + "\": " + *bad;
      if (auto bad = checkValueAt(child, depth + 1)) return bad;
    }
  } else if (value.is_array()) {
    if (!value.empty() && depth + 1 > kMaxDbDepth) return "data nested deeper than 32 levels";
    for (const auto& child : value) {
      if (auto bad = checkValueAt(child, depth + 1)) return bad;
    }
  } else if (value.is_string() && !isValidUtf8(value.get_ref<const std::string&>())) {
    return "text is not UTF-8";
  } else if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    return "number is not finite";
  } else if (value.is_binary()) {
    return "binary data";
  }
  return std::nullopt;
}

// The integer of a canonical array index key ("0", "17"; not "007" or "-1").
std::optional<std::size_t> arrayIndex(const std::string& key) {
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  std::size_t n = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::string> checkWireValue(const Json& value, std::size_t baseDepth) {
  return checkValueAt(value, baseDepth);
}

Json toStoredForm(const Json& wire) {
  if (wire.is_array()) {
    Json out = Json::object();
    for (std::size_t i = 0; i < wire.size(); ++i) {
      Json child = toStoredForm(wire[i]);
      if (!child.is_null()) out[std::to_string(i)] = std::move(child);
    }
    return out.empty() ? Json(nullptr) : out;
  }
  if (wire.is_object()) {
    Json out = Json::object();
    for (const auto& [key, child] : wire.items()) {
      Json stored = toStoredForm(child);
      if (!stored.is_null()) out[key] = std::move(stored);
    }
    return out.empty() ? Json(nullptr) : out;
  }
  return wire;
}

Json toWireForm(const Json& stored) {
  if (!stored.is_object()) return stored;
  std::size_t maxIndex = 0;
  bool allIndices = !stored.empty();
  for (const auto& [key, child] : stored.items()) {
    const auto index = arrayIndex(key);
    if (!index) {
      allIndices = false;
      break;
    }
    maxIndex = std::max(maxIndex, *index);
  }
  if (allIndices && maxIndex < 2 * stored.size()) {
    Json out = Json::array();
    for (std::size_t i = 0; i <= maxIndex; ++i) out.push_back(nullptr);
    for (const auto& [key, child] : stored.items()) out[*arrayIndex(key)] = toWireForm(child);
    return out;
  }
  Json out = Json::object();
  for (const auto& [key, child] : stored.items()) out[key] = toWireForm(child);
  return out;
}

const Json* findWithin(const Json& value, const DbPath& path) {
  const Json* node = &value;
  for (const auto& key : path.keys()) {
    if (!node->is_object()) return nullptr;
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node->is_null() ? nullptr : node;
}

const Json* DataTree::find(const DbPath& path) const { return findWithin(root_, path); }

Json DataTree::valueAt(const DbPath& path) const {
  const Json* node = find(path);
  return node ? *node : Json(nullptr);
}

void DataTree::set(const DbPath& path, Json stored) {
  if (path.isRoot()) {
    root_ = std::move(stored);
    return;
  }
  if (stored.is_null()) {
    // Walk down remembering the chain, erase, then drop parents left empty.
    std::vector<Json*> chain{&root_};
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      Json* node = chain.back();
      if (!node->is_object()) return;
      const auto it = node->find(path[i]);
      if (it == node->end()) return;
      chain.push_back(&*it);
    }
    if (!chain.back()->is_object()) return;
    chain.back()->erase(path[path.size() - 1]);
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
      if (!chain[i]->empty()) break;
      chain[i - 1]->erase(path[i - 1]);
    }
    if (root_.is_object() && root_.empty()) root_ = nullptr;
    return;
  }
  Json* node = &root_;
  for (const auto& key : path.keys()) {
    if (!node->is_object()) *node = Json::object();
    node = &(*node)[key];
  }
  *node = std::move(stored);
}

}  // namespace quorvel::server
