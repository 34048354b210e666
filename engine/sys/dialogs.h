#pragma once

#include <deque>
#include <string>

#include "engine/core/async_event.h"
#include "engine/gfx/canvas.h"

namespace qv {

class Input;

// The system message box and text dialog, drawn by the engine over the game. Neither
// blocks: a message box stays until dismissed; a text dialog answers with an AsyncEvent
// (kind Dialog, its id, body = the text, status Completed on OK or Cancelled on cancel).
// While one is open it takes the pointer and keyboard, so the game sees no input.
class SystemDialogs {
 public:
  SystemDialogs(AsyncSink sink, RequestIds& ids) : sink_(std::move(sink)), ids_(ids) {}

  void showMessage(const std::string& text);
  RequestId askText(const std::string& prompt, const std::string& initial);
  bool isOpen() const { return !queue_.empty(); }

  // Once a frame, before the game reads input: handles taps and keys on the top dialog and
  // consumes them from `input`.
  void update(Input& input, const Canvas& canvas);
  // Last in the frame, on the GUI layer.
  void draw(Canvas& canvas, FontId font) const;

 private:
  struct Dialog {
    bool asksText = false;
    RequestId id = kNoRequest;
    std::string text;    // message, or the prompt
    std::string answer;  // typed so far
  };
  void close(bool ok);

  AsyncSink sink_;
  RequestIds& ids_;
  std::deque<Dialog> queue_;
};

}  // namespace qv
