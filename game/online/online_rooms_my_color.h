#pragma once
// The plain lobby's colour picker: each press moves to the next colour, and the player's choice
// goes to the room a second after the last press, so a quick run of presses sends one call.

#include <array>

#include "engine/core/entity.h"

namespace qv::game {

class OnlineRooms_myColor : public qv::Entity {
 public:
  static constexpr double kRadius = 50;
  static constexpr int kSendDelayFrames = 30;
  // Black, blue, purple, magenta, green, grey, as blue-green-red colour numbers.
  static constexpr std::array<int, 6> colors = {0, 16711680, 8388736, 16711935, 32768, 8421504};

  int ind = 0;

  void step() override;
  void timer(int slot) override;
  void draw(qv::Canvas& canvas) override;

  int color() const { return colors[static_cast<std::size_t>(ind)]; }

 private:
  static constexpr int kSendTimer = 0;
};

}  // namespace qv::game
