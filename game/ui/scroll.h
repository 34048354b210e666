#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/gfx/canvas.h"
#include "game/ui/scroll_holder.h"

namespace qv::game {

class Scroll_parallel;
class Scroll_slider;

// A list of equally sized items shown through a window that the player drags. Its position is
// the window's top-left corner. The items are drawn into a picture the size of the window, so
// whatever lies outside it is cut off; the shown offset glides after the target offset, and
// the items glide after the shown offset. A scroll can itself be an item of another scroll;
// then it moves like a holder and the outer scroll's window clips it.
class Scroll : public Scroll_holder {
 public:
  static constexpr int kLayout = 0;
  static constexpr double kTapMaxDistance = 15;
  static constexpr int kTapMaxFrames = 15;

  double width = 0;
  double heigth = 0;
  std::string V_H = "V";
  double Holder_step = 0;
  double sep = 0;
  double Step = 0;
  double length = 0;
  double move_lenght = 0;
  double move_lenght_mine = 0;
  double pixels = 0;
  double porcent = 0;
  double pixels_transfer = 0;
  double porcent_transfer = 0;
  bool drag_enable = true;
  bool pressed = false;
  int press_steps = 0;
  double dragging_abs = 0;
  double dragging_x = 0;
  double dragging_y = 0;
  qv::Ref<Scroll_parallel> parallelObj;
  qv::Ref<Scroll_slider> Slider;

  bool vertical() const { return V_H != "H"; }
  // The window corner when the items were last laid out.
  double layoutX() const { return layoutX_; }
  double layoutY() const { return layoutY_; }
  // The finger's position in this variant's coordinates.
  virtual double fingerX() const;
  virtual double fingerY() const;
  bool windowContains(double px, double py) const;
  bool windowContainsStrictly(double px, double py) const;

  void create() override;
  void step() override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;
  void drawInWindow(qv::Canvas& canvas) override;
  void destroyed() override;

 protected:
  void layout();
  void followDrag();
  void glideOffset();
  // Draws the items into the window picture (made or remade at the window's size).
  bool fillWindow(qv::Canvas& canvas);
  void showWindow(qv::Canvas& canvas) const;

 private:
  double layoutX_ = 0;
  double layoutY_ = 0;
  qv::TargetId window_ = qv::kNoTarget;
  int windowW_ = 0;
  int windowH_ = 0;
};

// The same on the GUI layer: the window picture is filled during the room drawing and shown
// on the GUI layer; the finger is taken in GUI coordinates.
class Scroll_GUI : public Scroll {
 public:
  bool onGui() const override { return true; }
  double fingerX() const override;
  double fingerY() const override;
  void draw(qv::Canvas& canvas) override;
  void drawGui(qv::Canvas& canvas) override;
};

// Makes a scroll one layer in front of `depth`, lays it out and returns it.
qv::Ref<Scroll> Scroll_create(double x, double y, int depth, double width, double height,
                              std::vector<qv::Ref<Scroll_parent>> list, const std::string& V_H,
                              double itemSize, double gap);
qv::Ref<Scroll_GUI> Scroll_create_GUI(double x, double y, int depth, double width,
                                      double height, std::vector<qv::Ref<Scroll_parent>> list,
                                      const std::string& V_H, double itemSize, double gap);

void Scroll_refresh(Scroll& scroll);
void Scroll_moveToPixels(Scroll& scroll, double offset);
void Scroll_moveToPorcent(Scroll& scroll, double percent);
// As above, and the shown offset jumps there at once.
void Scroll_moveToPixels_brute(Scroll& scroll, double offset);
void Scroll_moveToPorcent_brute(Scroll& scroll, double percent);
void Scroll_dragEnable(Scroll& scroll);
void Scroll_dragDisable(Scroll& scroll);

double Scroll_getPos(const Scroll& scroll);
double Scroll_getPos_transfer(const Scroll& scroll);
double Scroll_getPorcent(const Scroll& scroll);
double Scroll_getPorcent_transfer(const Scroll& scroll);
double Scroll_getLenghtMove(const Scroll& scroll);
double Scroll_getLenght(const Scroll& scroll);
double Scroll_getStep(const Scroll& scroll);
const std::vector<qv::Ref<Scroll_parent>>& Scroll_getList(const Scroll& scroll);
const std::string& Scroll_getOrientation(const Scroll& scroll);

// Called by an item: whether a press on it is a tap rather than the end of a drag. The finger
// must lie strictly inside the master's window; the nearest owning scroll of the same variant
// that allows dragging decides (less than 15 px moved and less than 15 frames held).
bool Scroll_isValidClick(const Scroll_parent& item);
bool Scroll_isValidClick_GUI(const Scroll_parent& item);

}  // namespace qv::game
