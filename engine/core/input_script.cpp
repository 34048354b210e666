/*
 * Queues scripted input as steps and feeds them to an Input one at a time. The queueing methods
 * append to one deque in call order, and apply() takes a single step off its front, so a step's
 * place in the deque decides the frame it plays in.
 */
#include "engine/core/input_script.h"

#include "engine/base/input.h"
#include "engine/gfx/canvas.h"

namespace qv {

void InputScript::tap(double guiX, double guiY, PointerSource source) {
  frames_.push_back({Action::Down, {guiX, guiY}, 0, {}, source});
  frames_.push_back({Action::Up, {guiX, guiY}, 0, {}, source});
}

void InputScript::drag(const std::vector<Point>& path, PointerSource source) {
  if (path.empty()) return;
  frames_.push_back({Action::Down, path.front(), 0, {}, source});
  // Starts at 1 because the Down step already used the first point: three points give Down, Move,
  // Move, Up, and a single point gives just Down and Up, like a tap.
  for (std::size_t i = 1; i < path.size(); ++i) frames_.push_back({Action::Move, path[i], 0, {}, source});
  frames_.push_back({Action::Up, path.back(), 0, {}, source});
}

void InputScript::key(int code) { frames_.push_back({Action::Key, {}, code, {}}); }

void InputScript::text(const std::string& utf8) { frames_.push_back({Action::Text, {}, 0, utf8}); }

void InputScript::drop(const std::string& path) {
  frames_.push_back({Action::Drop, {}, 0, path});
}

void InputScript::wait(int frames) {
  for (int i = 0; i < frames; ++i) frames_.push_back({});
}

void InputScript::apply(Input& input, const Canvas& canvas) {
  if (frames_.empty()) return;
  Step s = std::move(frames_.front());
  frames_.pop_front();
  // Converted when the step plays, so the window size at that moment counts.
  double wx = canvas.guiToWindowX(s.at.x);
  double wy = canvas.guiToWindowY(s.at.y);
  switch (s.action) {
    case Action::None: break;
    case Action::Down: input.feedPointerDown(wx, wy, s.source); break;
    case Action::Move: input.feedPointerMove(wx, wy, s.source); break;
    case Action::Up: input.feedPointerUp(wx, wy, s.source); break;
    case Action::Key: input.feedKey(s.key); break;
    case Action::Text: input.feedText(s.text); break;
    case Action::Drop: input.feedDroppedFile(std::move(s.text)); break;
  }
}

}  // namespace qv
