#pragma once

#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class Scroll;
class Scroll_parallel;

// The knob of a room scroll: its centre runs along a track from start + half its size to
// end - half its size, in step with the scroll's shown percent. Held, it drags the scroll.
class Scroll_slider : public qv::Entity {
 public:
  qv::Ref<Scroll> owner;
  qv::Ref<Scroll_parallel> parallel;
  double trackStart = 0;
  double trackEnd = 0;
  std::string V_H = "V";
  bool held = false;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

  // Works out the knob's range from the track and its size.
  void setUp();
  void placeFrom(const Scroll& scroll);

 private:
  bool vertical() const { return V_H != "H"; }
  double lo_ = 0;
  double hi_ = 0;
};

void Scroll_add_slider(Scroll& scroll, Scroll_slider& knob, double trackStart, double trackEnd);
void Scroll_add_slider_parallel(Scroll_parallel& group, Scroll_slider& knob, double trackStart,
                                double trackEnd);

}  // namespace qv::game
