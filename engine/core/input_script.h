#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/input.h"

namespace qv {

class Canvas;

// Input that tests and tools play into a game, one step per frame, in GUI coordinates.
// Each call appends its frames after those already queued. Taps and drags are a finger's
// unless they name the mouse.
class InputScript {
 public:
  struct Point {
    double x = 0;
    double y = 0;
  };

  // Down in one frame, up in the next.
  void tap(double guiX, double guiY, PointerSource source = PointerSource::Touch);
  // Down at the first point, one point per frame, up at the last.
  void drag(const std::vector<Point>& path, PointerSource source = PointerSource::Touch);
  void key(int code);
  void text(const std::string& utf8);
  // A file dropped onto the window, as the desktop drops one (a photo dropped as a pick).
  void drop(const std::string& path);
  // Frames with no input.
  void wait(int frames);

  bool idle() const { return frames_.empty(); }
  std::size_t pendingFrames() const { return frames_.size(); }
  // Plays the next frame's actions into `input` (once a frame, before the game reads it).
  void apply(Input& input, const Canvas& canvas);

 private:
  enum class Action { None, Down, Move, Up, Key, Text, Drop };
  struct Step {
    Action action = Action::None;
    Point at;
    int key = 0;
    std::string text;
    PointerSource source = PointerSource::Touch;
  };
  std::deque<Step> frames_;
};

}  // namespace qv
