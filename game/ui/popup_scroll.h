#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/ui/popup_system.h"
#include "game/ui/scroll.h"

namespace qv::game {

// A system pop-up holding a vertical GUI scroll over `list` (set by the kind built on it),
// made one frame after creation. Signal kArrived runs once the pop-up has reached the centre.
class popup_scroll : public Popup_system {
 public:
  static constexpr int kClose = 0;
  static constexpr int kArrived = 1;
  static constexpr double kItemSize = 110;
  static constexpr double kItemGap = 3;

  double scroll_w = 490;
  double scroll_h = 600;
  double scroll_yoffet = 0;
  qv::SpriteId spr_scroll_zone = qv::kNoSprite;
  std::vector<qv::Ref<Scroll_parent>> list;
  qv::Ref<Scroll_GUI> scroll;
  bool goingToCenter = true;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;
  void destroyed() override;

 protected:
  static constexpr int kScrollTimer = kFirstFreeTimer;
  static constexpr int kFirstFreeScrollTimer = kFirstFreeTimer + 1;

  void computeLines() override;
  // The hook for the kinds built on it (for example, scroll to the player's own row).
  virtual void arrived() {}

 private:
  double windowLeft() const { return x - scroll_w / 2; }
  double windowTop() const { return y - (scroll_h / 2 - scroll_yoffet); }
  void makeScroll();
  void carryScroll();
};

}  // namespace qv::game
