#pragma once

#include <optional>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class Scroll;

// An item of a scroll list, or a child of an item. The scroll places it, moves it and lets it
// draw itself into the window picture of the top-level scroll (`master`), at (Xdraw, Ydraw)
// from that window's corner; outside that it draws nothing.
//
// As a plain child of a holder, its move signal puts it at its offset (Xstart, Ystart) from
// its owner.
class Scroll_parent : public qv::Entity {
 public:
  static constexpr int kAttachChildren = 0;
  static constexpr int kMove = 1;

  qv::Ref<Scroll_parent> owner;
  qv::Ref<Scroll> master;
  int ind = 0;
  double Xstart = 0;
  double Ystart = 0;
  std::optional<double> go;
  // Set only while the master draws it into its window picture.
  bool draw_ = false;
  double Xdraw = 0;
  double Ydraw = 0;
  bool justCreated = true;
  // Child items (holders and scrolls use it).
  std::vector<qv::Ref<Scroll_parent>> list;

  // The GUI variant (Scroll_GUI and the *_GUI items) rather than the room one.
  virtual bool onGui() const { return false; }

  void step() override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;
  // What it draws into the window picture: by default its picture at (Xdraw, Ydraw) with its
  // frame, scale, angle, colour and alpha.
  virtual void drawInWindow(qv::Canvas& canvas);

  // Joins an owner's list.
  void adopt(const qv::Ref<Scroll_parent>& newOwner, const qv::Ref<Scroll>& newMaster,
             int index, int newDepth);
  bool hasOwner() const { return hadOwner_; }

 protected:
  void updateDrawPosition();
  void drawOwnPicture(qv::Canvas& canvas) const;

 private:
  bool hadOwner_ = false;
};

// The base of the GUI items.
class Scroll_parent_GUI : public Scroll_parent {
 public:
  bool onGui() const override { return true; }
};

// A plain child item of a GUI holder that draws one picture.
class Scroll_Item_GUI : public Scroll_parent_GUI {};

// Sets `draw_` on each item in turn and lets it draw itself into the current target.
void Scroll_draw_childs(const std::vector<qv::Ref<Scroll_parent>>& list, qv::Canvas& canvas);
// Sends every item of the list its move signal.
void Scroll_callChildenMove(const std::vector<qv::Ref<Scroll_parent>>& list);

}  // namespace qv::game
