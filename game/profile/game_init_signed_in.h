#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// Waits for the start-up's anonymous sign-in and records its completion in analytics ("login",
// with the time like every event), so the moment the player is signed in can be read from
// outside the process, as the start-up bench does. Lives across screens until the reply comes.
class Game_init_signedIn : public qv::Entity {
 public:
  qv::RequestId request = qv::kNoRequest;

  void create() override;
  void async(const qv::AsyncEvent& event) override;
};

}  // namespace qv::game
