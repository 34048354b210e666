#pragma once
// The plain chat box: a "Chat" button that asks for a free text and sends it to the room's and
// the game's chat on the screen, and the messages listed under it with the senders' names.

#include <nlohmann/json.hpp>

#include "game/online/online_rooms_button_request.h"

namespace qv::game {

class OnlineRooms_Chat : public OnlineRooms_button_request {
 public:
  nlohmann::json list_msg = nlohmann::json::array();
  qv::RequestId request_dialog = qv::kNoRequest;

  void create() override;
  void async(const qv::AsyncEvent& event) override;
  void draw(qv::Canvas& canvas) override;

 protected:
  void onPress() override;
};

}  // namespace qv::game
