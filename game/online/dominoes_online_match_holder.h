#pragma once
// One room of the Online screen's list: its name and code on the left, its rules and how full it
// is on the right. A tap on it (not the end of a drag) takes the player into the room's lobby.

#include <string>

#include "game/online/room_replies.h"
#include "game/ui/scroll_holder.h"

namespace qv::game {

class Dominoes_Online_match_holder : public Scroll_holder {
 public:
  // The entry picture's size; its origin is the top-left corner.
  static constexpr double kWidth = 640;
  static constexpr double kHeight = 130;
  static constexpr int kDefaultMaxPlayers = 4;

  std::string roomID;
  std::string json;
  std::string name;
  int viewers = 0;
  int rules = 0;
  int maxPlayers = kDefaultMaxPlayers;

  void create() override;
  void step() override;
  void drawInWindow(qv::Canvas& canvas) override;

  // Takes the fields from one room of a search reply.
  void show(const RoomListing& room);
  // "viewers/maxPlayers", as the entry shows how full the room is.
  std::string fullness() const;

 private:
  bool tappedNow() const;

  qv::SpriteId rules_spr = qv::kNoSprite;
};

}  // namespace qv::game
