/*
 * Answers each read or write from the path, the caller's uid and the tree as it stands before the
 * write. canRead and canWrite refuse an empty uid and the root path first, so the later rules can
 * count on path[0]; then the instance picks the rule set. Writes to a game rest on the keys of
 * players and the stored playerTurn, reads on those keys or the fixed seats.
 */
#include "server/rtdb/access_rules.h"

#include <cmath>

namespace qv::server {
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
  // With a side missing, only both missing passes: adding a first country, removing it, or
  // deleting a record that has one is refused.
  if (!before || !after) return before == after;
  return *before == *after;
}

bool holdsTheTurn(const Json& node, const std::string& uid) {
  const Json* turn = childOf(childOf(&node, "data"), "playerTurn");
  return turn && turn->is_string() && turn->get_ref<const std::string&>() == uid &&
         AccessRules::hasPresenceKey(node, uid);
}

// Both ends count: at nowMs 100000 the range is 95000 to 105000. A delete arrives as null, which
// is no number, so it fails too. Doubles keep a huge integer from overflowing the subtraction.
bool isPresenceTime(const Json& stored, std::int64_t nowMs) {
  return stored.is_number() &&
         std::abs(stored.get<double>() - static_cast<double>(nowMs)) <=
             static_cast<double>(AccessRules::kPresenceSlackMs);
}

}  // namespace

bool AccessRules::hasPresenceKey(const Json& node, const std::string& uid) {
  const Json* players = childOf(&node, "players");
  return players && players->is_object() && players->contains(uid);
}

bool AccessRules::canWriteGameNode(const DbPath& path, const Json& stored, const std::string& uid,
                                   std::int64_t nowMs) const {
  const Json* node = db_.tree(Instance::Games).find(DbPath({path[0]}));
  if (!node) return false;
  if (path.size() == 1) {
    const Json* players = childOf(node, "players");
    return stored.is_null() && players && players->size() == 1 && players->contains(uid);
  }
  const std::string& part = path[1];
  if (part == "players") {
    return path.size() == 3 && path[2] == uid && hasPresenceKey(*node, uid) &&
           isPresenceTime(stored, nowMs);
  }
  if (part == "data") return holdsTheTurn(*node, uid);
  return false;
}

bool AccessRules::canRead(Instance instance, const DbPath& path, const std::string& uid) const {
  if (uid.empty() || path.isRoot()) return false;
  if (instance == Instance::Main) {
    return (path[0] == "Users" && path.size() >= 2) || path[0] == "versions";
  }
  const Json* node = db_.tree(Instance::Games).find(DbPath({path[0]}));
  // The seats let a dropped player keep reading, but only while the node exists.
  return node && (hasPresenceKey(*node, uid) || db_.seats().holds(path[0], uid));
}

bool AccessRules::canWrite(Instance instance, const DbPath& path, const Json& stored,
                           const std::string& uid, std::int64_t nowMs) const {
  if (uid.empty() || path.isRoot()) return false;
  if (instance == Instance::Main) {
    return canWriteUserRecord(path, stored, uid, db_.tree(Instance::Main));
  }
  return canWriteGameNode(path, stored, uid, nowMs);
}

}  // namespace qv::server
