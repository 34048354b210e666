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

  // Where an open end is marked: the centre of the half that takes the next tile, or, when the
  // whole tile is open (a double, or the centre tile on its own), the tile's centre.
  struct EndMark {
    double x = 0;
    double y = 0;
    bool wholeTile = false;
  };
  EndMark endMark() const;

 private:
  bool pressedOnTile() const;
  void drawEndMark(qv::Canvas& canvas) const;
  qv::SpriteId glow_ = qv::kNoSprite;
  qv::SpriteId halfGlow_ = qv::kNoSprite;
};

}  // namespace qv::game
