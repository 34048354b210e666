#pragma once

#include <string>

#include "engine/base/async_event.h"
#include "engine/core/entity.h"

namespace qv::game {

// Asks the room service for the player's country (geoLocation_set) once the run's id token is
// known, and keeps the answer in "GeoFile.dat"; the profile picture then shows its flag. Removes
// itself when the country is known already or the service refuses; a reply that never came
// leaves it idle until it is created again.
class GeoLocation : public qv::Entity {
 public:
  static constexpr int kStored = 0;
  static constexpr int kFailed = 1;
  static constexpr int kAskTimer = 0;
  static constexpr int kSignInPollFrames = 30;

  qv::RequestId request = qv::kNoRequest;
  std::string country;

  void create() override;
  void timer(int slot) override;
  void async(const qv::AsyncEvent& event) override;
  void signal(int number) override;
};

// Whether a room-service answer reads as a country code: a few letters or digits.
bool GeoLocation_isCountryCode(const std::string& text);

}  // namespace qv::game
