#pragma once

#include "server/rtdb/data_tree.h"
#include "server/rtdb/instance.h"

#include <string>

namespace quorvel::server {

// Who may read and write what, for a signed-in caller (the room service writes past them).
//
// main:  "Users/<uid>" is read by anyone signed in and written only by <uid>, except its
//        "country", which only the server writes; "versions" is read by anyone signed in.
// games: a game node "<roomID>" is read by its players: the ids of "data/order" and the keys of
//        "players" (after a rematch "data" no longer holds the order); "players/<uid>" is written
//        by <uid> alone while that key exists, with a number or null; "data" by a player whose key
//        is under "players"; the whole node is deleted only by its last remaining player.
// Everything else is refused.
class AccessRules {
 public:
  static bool canRead(Instance instance, const DbPath& path, const std::string& uid,
                      const DataTree& tree);
  // `stored` is the value the write leaves at `path` (null for a delete).
  static bool canWrite(Instance instance, const DbPath& path, const Json& stored,
                       const std::string& uid, const DataTree& tree);

  // True when `uid` is among the players of the game node `node` (stored form).
  static bool isGameMember(const Json& node, const std::string& uid);
  static bool hasPresenceKey(const Json& node, const std::string& uid);
};

}  // namespace quorvel::server
