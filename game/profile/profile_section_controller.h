#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// Made first by ProfileSection_place: creates "myProfile.data" with the default nickname and
// photo when there is none, before any other entity of the section reads it.
class ProfileSection_controller : public qv::Entity {
 public:
  void create() override;
};

}  // namespace qv::game
