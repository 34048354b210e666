#include "server/rtdb/access_rules.h"

namespace quorvel::server {
namespace {

const Json* childOf(const Json* node, const std::string& key) {
  if (!node || !node->is_object()) return nullptr;
  const auto it = node->find(key);
  return it == node->end() ? nullptr : &*it;
}

bool canWriteUserRecord(const DbPath& path, const Json& stored, const std::string& uid,
                        const DataTree& tree) {
  if (path.size() < 2 || path[0] != "Users" || path[1] != uid) return false;
  if (path.size() >= 3) return path[2] != "country";
  // Replacing the whole record must leave the country as it is.
  const Json* before = childOf(tree.find(path), "country");
  const Json* after = childOf(&stored, "country");
  if (!before || !after) return before == after;
  return *before == *after;
}

bool canWriteGameNode(const DbPath& path, const Json& stored, const std::string& uid,
                      const DataTree& tree) {
  const Json* node = tree.find(DbPath({path[0]}));
  if (!node) return false;
  if (path.size() == 1) {
    const Json* players = childOf(node, "players");
    return stored.is_null() && players && players->size() == 1 && players->contains(uid);
  }
  const std::string& part = path[1];
  if (part == "players") {
    return path.size() == 3 && path[2] == uid && AccessRules::hasPresenceKey(*node, uid) &&
           (stored.is_null() || stored.is_number());
  }
  if (part == "data") return AccessRules::hasPresenceKey(*node, uid);
  return false;
}

}  // namespace

bool AccessRules::isGameMember(const Json& node, const std::string& uid) {
  if (hasPresenceKey(node, uid)) return true;
  const Json* order = childOf(childOf(&node, "data"), "order");
  if (!order || !order->is_object()) return false;
  for (const auto& [index, id] : order->items()) {
    if (id.is_string() && id.get_ref<const std::string&>() == uid) return true;
  }
  return false;
}

bool AccessRules::hasPresenceKey(const Json& node, const std::string& uid) {
  const Json* players = childOf(&node, "players");
  return players && players->is_object() && players->contains(uid);
}

bool AccessRules::canRead(Instance instance, const DbPath& path, const std::string& uid,
                          const DataTree& tree) {
  if (uid.empty() || path.isRoot()) return false;
  if (instance == Instance::Main) {
    return (path[0] == "Users" && path.size() >= 2) || path[0] == "versions";
  }
  const Json* node = tree.find(DbPath({path[0]}));
  return node && isGameMember(*node, uid);
}

bool AccessRules::canWrite(Instance instance, const DbPath& path, const Json& stored,
                           const std::string& uid, const DataTree& tree) {
  if (uid.empty() || path.isRoot()) return false;
  if (instance == Instance::Main) return canWriteUserRecord(path, stored, uid, tree);
  return canWriteGameNode(path, stored, uid, tree);
}

}  // namespace quorvel::server
