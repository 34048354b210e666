#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// Schedules the six call-back notifications (1, 2, 3, 4, 5 and 10 days from now, titled
// "Quorvel", texts from the translations of their ids). Elsewhere than on phones it removes
// itself at once.
class LocalNotifications_ : public qv::Entity {
 public:
  static constexpr const char* kTitle = "Quorvel";

  void create() override;
};

}  // namespace qv::game
