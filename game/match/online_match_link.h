#pragma once
// What the match needs from the online game that runs it, when there is one: the match sits below
// the online side, which implements this face on its game controller. With no entity of this face
// on the screen the match is played against the CPU.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ref.h"

namespace qv::game {

class RoomBack_gui;

class OnlineMatchLink {
 public:
  virtual ~OnlineMatchLink() = default;
  // The user id of the local player, whose seat is the local one.
  virtual const std::string& localUid() const = 0;
  // The id of the room whose game this is.
  virtual const std::string& matchRoomID() const = 0;
  // Writes a document of the match to the game node, when the node gives this player the turn.
  virtual void Dominoes_toOnline(const nlohmann::json& document) = 0;
  // Whether the game node, as last read, gives the local player the turn.
  virtual bool holdsNodeTurn() const = 0;
  // The rematch of a finished match, opened by the turn holder's client.
  virtual void createRematch() = 0;
  // The control that leaves the game, placed by the match controller.
  virtual qv::Ref<RoomBack_gui> createLeaveControl() = 0;
};

// Whether an online game runs the match on this screen.
bool onlineMatch();
// The room of the online game on this screen; "" with none.
std::string onlineMatchRoomID();
// Dominoes_toOnline on every online game of the screen; nothing without one.
void Dominoes_toOnline(const nlohmann::json& document);

}  // namespace qv::game
