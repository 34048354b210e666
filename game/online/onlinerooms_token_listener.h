#pragma once

#include <string>

#include "engine/core/entity.h"

namespace qv::game {

// Holds the player's current id token for every call to the room service. One lives for the
// whole run from start-up; a newer token simply replaces the older one, and "" stands until the
// sign-in service has reported the first.
class OnlineRooms_TokenListener : public qv::Entity {
 public:
  std::string token;

  void create() override;
  void async(const qv::AsyncEvent& event) override;
  void destroyed() override;

 private:
  qv::RequestId listener_ = qv::kNoRequest;
};

// The token of the run's listener; "" when there is none yet.
const std::string& OnlineRooms_token();
// Makes the run's listener unless one exists already.
void OnlineRooms_TokenListener_ensure(qv::Game& game);

}  // namespace qv::game
