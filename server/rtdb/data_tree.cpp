/*
 * Checks JSON values, converts them between wire and stored form, and keeps one tree of stored
 * values. Reads walk the tree key by key through findWithin; set expects a value already in stored
 * form, so checking and converting come before it.
 */
#include "server/rtdb/data_tree.h"

#include "engine/net/db_wire.h"

#include <cmath>

namespace qv::server {
namespace {

// depth counts the levels already above value, and a non-empty object or array adds one. With the
// limit of 32, {"a":{"b":1}} passes at a base depth of 30 (31, then 32) and fails at 31.
Status checkValueAt(const Json& value, std::size_t depth) {
  if (value.is_object()) {
    if (!value.empty() && depth + 1 > kMaxDbDepth) {
      return failure("data nested deeper than 32 levels");
    }
    for (const auto& [key, child] : value.items()) {
      if (Status valid = checkDbKey(key); !valid) {
        return failure("Invalid key \"" + key.substr(0, 64) + "\": " + valid.error());
      }
      if (Status valid = checkValueAt(child, depth + 1); !valid) return valid;
    }
  } else if (value.is_array()) {
    if (!value.empty() && depth + 1 > kMaxDbDepth) {
      return failure("data nested deeper than 32 levels");
    }
    for (const auto& child : value) {
      if (Status valid = checkValueAt(child, depth + 1); !valid) return valid;
    }
  } else if (value.is_string() && !isValidUtf8(value.get_ref<const std::string&>())) {
    return failure("text is not UTF-8");
  } else if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    return failure("number is not finite");
  } else if (value.is_binary()) {
    return failure("binary data");
  }
  return {};
}

}  // namespace

Status checkWireValue(const Json& value, std::size_t baseDepth) {
  return checkValueAt(value, baseDepth);
}

// The value forms are the same on both sides of the wire; the client's helpers are the one copy.
Json toStoredForm(const Json& wire) { return qv::toStoredForm(wire); }

Json toWireForm(const Json& stored) { return qv::toWireForm(stored); }

const Json* findWithin(const Json& value, const DbPath& path) {
  const Json* node = &value;
  for (const auto& key : path.keys()) {
    if (!node->is_object()) return nullptr;
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  // A null at the path counts as nothing there. Otherwise the result points into value itself and
  // must not be used once that has changed or gone.
  return node->is_null() ? nullptr : node;
}

const Json* DataTree::find(const DbPath& path) const { return findWithin(root_, path); }

Json DataTree::valueAt(const DbPath& path) const {
  const Json* node = find(path);
  return node ? *node : Json(nullptr);
}

void DataTree::set(const DbPath& path, Json stored) {
  qv::setStored(root_, path.keys(), std::move(stored));
}

}  // namespace qv::server
