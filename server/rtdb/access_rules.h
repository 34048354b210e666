#pragma once

#include "server/rtdb/realtime_database.h"

#include <cstdint>
#include <string>

namespace qv::server {

// Who may read and write what, for a signed-in caller (the room service writes past them).
//
// main:  "Users/<uid>" is read by anyone signed in and written only by <uid>, except its
//        "country", which only the server writes; "versions" is read by anyone signed in.
// games: a game node "<roomID>" is read by its players: the keys of "players" and the seats the
//        server fixed when the game started, never ids that a player wrote into "data";
//        "players/<uid>" is written by <uid> alone while that key exists, with a time close to
//        the server's clock (the server-time placeholder is one); "data" and anything under it
//        only by the player whose id is the stored "data/playerTurn" and who still has a key;
//        the whole node is deleted only by its last remaining player.
// Everything else is refused. The rules decide who writes, never what a document holds.
class AccessRules {
 public:
  // How far a presence time may stray from the server's clock: far enough for a write that
  // was queued a moment, too little to keep a silent player looking present.
  static constexpr std::int64_t kPresenceSlackMs = 5000;

  explicit AccessRules(const RealtimeDatabase& db) : db_(db) {}

  bool canRead(Instance instance, const DbPath& path, const std::string& uid) const;
  // `stored` is the value the write leaves at `path` (null for a delete); `nowMs` is the
  // server's clock, against which presence times are checked.
  bool canWrite(Instance instance, const DbPath& path, const Json& stored, const std::string& uid,
                std::int64_t nowMs) const;

  static bool hasPresenceKey(const Json& node, const std::string& uid);

 private:
  bool canWriteGameNode(const DbPath& path, const Json& stored, const std::string& uid,
                        std::int64_t nowMs) const;

  const RealtimeDatabase& db_;
};

}  // namespace qv::server
