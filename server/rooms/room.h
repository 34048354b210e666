#pragma once

#include "server/core/json_text.h"
#include "server/core/result.h"
#include "server/rooms/room_status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::server {

struct RoomViewer {
  std::string uid;
  std::int64_t joinedMs = 0;
  std::int64_t lastPollMs = 0;
};

// A room as the room service keeps it.
struct Room {
  static constexpr std::int64_t kViewerTimeoutMs = 10'000;
  static constexpr std::int64_t kEmptyRoomLifetimeMs = 60'000;
  static constexpr std::size_t kMaxChat = 50;
  static constexpr int kDefaultMaxPlayers = 4;

  std::string id;
  std::string name;
  bool isPrivate = false;
  Json matchInitData = Json::object();
  std::string admin;
  RoomStatus status = RoomStatus::Waiting;
  std::vector<RoomViewer> viewers;  // in the order they arrived
  Json confirmed = Json::object();  // uid -> 0 / 1
  Json chat = Json::array();        // newest first
  std::string gameUrl;
  Json userInitData = Json::object();  // uid -> the player's own settings
  std::int64_t createdMs = 0;
  std::int64_t emptySinceMs = 0;  // when the last viewer left; 0 while someone is there

  const RoomViewer* viewer(const std::string& uid) const;
  bool hasViewer(const std::string& uid) const { return viewer(uid) != nullptr; }
  int maxPlayers() const;

  // The caller polled: it becomes a viewer or refreshes its time.
  void touch(const std::string& uid, std::int64_t nowMs);
  // Removes a viewer; when it was the admin, the longest-staying viewer takes over.
  void leave(std::string uid, std::int64_t nowMs);  // a copy: callers pass viewers' own ids
  // While confirmations are asked for: once every player but the admin confirmed, it is the
  // admin's turn to start. A rule of the room's state alone, so instances that each took one of
  // two confirmations made at once agree on it when they have both.
  void settleConfirmations();
  // Removes viewers whose last poll is older than the viewer timeout. True when any left.
  bool expireViewers(std::int64_t nowMs);
  // No viewers for the room's lifetime.
  bool isAbandoned(std::int64_t nowMs) const;

  // The record the clients read ("status", "admin", "viewers", "confirmed", "private_" ...).
  Json record() const;
  Json toStored() const;
  // The room kept as `stored`, or what is missing or wrong in it (an unknown status included).
  static Result<Room> fromStored(const Json& stored);
};

// Puts {"player": uid, "msg": text} at the front of a chat list and keeps the newest 50.
Json withNewestMessage(const Json& chat, const std::string& uid, const std::string& message);

}  // namespace qv::server
