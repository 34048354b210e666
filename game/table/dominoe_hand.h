#pragma once

#include <optional>
#include <string>

#include "game/rules/board.h"
#include "game/table/dominoe.h"
#include "game/ui/list_scaler.h"

namespace qv::game {

// A tile of the local player's hand strip, on the GUI layer. A playable tile (alpha 1) is picked
// up with a press, follows the pointer in the room and is played on release at the open end the
// line choice picks; a dimmed one (alpha 0.5) does not react. A finger would hide the tile it
// holds, so under a finger the tile rides 100 room pixels above it; under a mouse pointer it
// stays where the pointer is. A dimmed tile is drawn greyed with dark pips, a playable one raised
// and outlined; alpha is the state, not the opacity.
class Dominoe_hand : public Dominoe, public ListScaler_member {
 public:
  static constexpr int kPlay = 0;
  static constexpr double kPlayable = 1;
  static constexpr double kDimmed = 0.5;
  // A release more than this many GUI pixels below the pick-up leaves the tile in the hand.
  static constexpr double kCancelBelow = 30;
  // The dragged tile is drawn this many room pixels above a finger, in front of the chain.
  static constexpr double kHeldAbove = 100;
  // A playable tile stands this many GUI pixels above its slot.
  static constexpr double kRaised = 14;
  static constexpr int kHeldDepth = -20;

  bool pressed = false;
  std::optional<double> press_y;
  double Yoffset = -kHeldAbove;
  std::optional<rules::LineKey> line_key_request;
  std::string myUid;

  void create() override;
  void step() override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;
  void drawGui(qv::Canvas& canvas) override;

  bool playable() const { return alpha > kDimmed; }
  // How the tile stands in the strip. The face (its pips) is never shaded.
  struct Look {
    qv::Colour body;
    double opacity = 1;
    double raisedBy = 0;  // GUI pixels above its slot
    bool outlined = false;
  };
  Look look() const;
  // Room pixels from the pointer to where the held tile is drawn (and dropped): Yoffset under a
  // finger, none under a mouse.
  double heldOffset() const;

 private:
  void pickUp();
  void release();

  qv::SpriteId white_ = qv::kNoSprite;
  qv::SpriteId pips_ = qv::kNoSprite;
  qv::SpriteId glow_ = qv::kNoSprite;
};

}  // namespace qv::game
