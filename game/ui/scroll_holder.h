#pragma once

#include "game/ui/scroll_parent.h"

namespace qv::game {

// A list item that glides after its scroll's shown offset and carries child items (in `list`,
// created at their offsets from it) that keep those offsets.
class Scroll_holder : public Scroll_parent {
 public:
  static constexpr double kGlideDivisor = 7.5;
  static constexpr double kSettled = 0.2;

  bool going = false;

  void step() override;
  void signal(int number) override;
  void drawInWindow(qv::Canvas& canvas) override;

 protected:
  void attachChildren();
  void followOwner();
  void glide();
};

class Scroll_holder_GUI : public Scroll_holder {
 public:
  bool onGui() const override { return true; }
};

}  // namespace qv::game
