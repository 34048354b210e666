#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/base/async_event.h"
#include "engine/gfx/canvas.h"
#include "engine/sys/dialog_layout.h"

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
  // consumes them from `input`. Enter answers OK, Escape cancels (or closes a message);
  // typing goes to the dialog (a message drops it) through Input's text capture. A tap
  // counts only on a dialog that has been drawn, at the places it was drawn.
  void update(Input& input, const Canvas& canvas);
  // Last in the frame, on the GUI layer.
  void draw(Canvas& canvas, FontId font) const;

 private:
  struct Dialog {
    bool asksText = false;
    RequestId id = kNoRequest;
    std::string text;    // message, or the prompt
    std::string answer;  // typed so far
    std::uint64_t serial = 0;
  };
  struct SeenLayout {
    std::uint64_t serial = 0;
    DialogLayout layout;
  };
  void close(bool ok);
  // The answer the input gives this frame: true OK, false cancel, nullopt none yet.
  std::optional<bool> answerOf(const Input& input, const Canvas& canvas) const;
  void captureTyping(Input& input);
  void releaseTyping(Input& input);

  AsyncSink sink_;
  RequestIds& ids_;
  std::deque<Dialog> queue_;
  std::uint64_t nextSerial_ = 1;
  bool capturing_ = false;
  mutable std::optional<SeenLayout> seen_;  // of the top dialog, from its last draw
};

}  // namespace qv
