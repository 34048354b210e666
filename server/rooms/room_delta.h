#pragma once

#include "server/core/json_text.h"

namespace qv::server {

// What changed between two stored forms of a room (Room::toStored()), so that instances sharing
// a database can each apply the changes others made instead of their whole view of the room:
// two players confirming through two instances at once then both stay confirmed.
//
//   {"set": {key: value}}            top-level values replaced
//   {"merge": {key: {sub: v|null}}}  keys of object values set or removed
//   {"viewers": {uid: entry|null}}   viewers added, changed or gone
//   {"chat": [newest, ...]}          messages put in front of the chat
//   {"polls": {uid: ms}}             poll times, which only move forward: a viewer missing
//                                    here is not brought back by them
//
// `before` is null for a new room.
Json roomDelta(const Json& before, const Json& after);

// `stored` (null: no room yet) with `delta` applied. Viewers keep the order they joined in (by
// join time, then uid), so every instance lists them alike. Without `withChat` the chat is left
// as it is: for a change applied once already whose messages are in place.
Json applyRoomDelta(Json stored, const Json& delta, bool withChat = true);

// The poll times of `stored`'s viewers, as a delta.
Json pollTimesDelta(const Json& stored);

}  // namespace qv::server
