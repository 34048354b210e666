#pragma once

#include <array>
#include <optional>

#include "game/rules/board.h"
#include "game/table/dominoe.h"
#include "game/ui/tween.h"

namespace qv::game {

// A tile of the chain on the table, in room coordinates. It mirrors one tile of the pure layout
// (game/table/board_layout.h): the layout fields below are copied from it on every layout.
class Dominoe_game : public Dominoe {
 public:
  static constexpr int kFrontDepth = -10;
  static constexpr double kPlayedScale = 2;
  static constexpr double kEndpointDotRadius = 10;

  // --- the layout's fields ---
  qv::Ref<Dominoe_game> owner;  // toward the centre; none for the centre tile
  qv::Ref<Dominoe_game> child;  // away from it
  std::array<int, 4> pips{5, -1, 6, -1};  // by side slot (left, up, right, down); -1 shows no pip
  std::array<double, 4> distances{};
  int dir = 0;
  std::optional<rules::LineKey> line_key;  // none for the centre tile
  bool endpoint = false;
  bool origin = false;
  bool spinner = false;
  // Its place in the laid-out board the table keeps (Dominoes_tableBoard).
  int layoutIndex = -1;

  // --- presentation ---
  bool toScale = false;           // shrinking into place after being played
  bool animation_imHere = false;  // pulsing: the dragged tile can go here
  qv::game::TweenClocks tween;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

  // The tile just played: to the front, at scale 2, shrinking back to 0.5 with a sound.
  void showPlayed();

 private:
  bool pressedOnTile() const;
};

}  // namespace qv::game
