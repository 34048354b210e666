#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// On the first run's loading screen: waits for the sign-in, then opens the profile set-up.
class init_wait : public qv::Entity {
 public:
  void create() override;
  void step() override;
};

// The lettering that asks the player to edit the profile, in the chosen language.
class init_EditYourProfile : public qv::Entity {
 public:
  void create() override;
  void step() override;
};

}  // namespace qv::game
