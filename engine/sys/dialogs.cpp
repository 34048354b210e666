/*
 * Shows queued dialogs one at a time from the front and turns input into their answers. Each
 * update() copies the captured typing into the front dialog, looks for an answer, consumes the
 * input and, once answered, closes the dialog and moves the capture to the next. draw() records
 * the layout it used in seen_, and the following update() matches taps against that record. Only
 * text dialogs report an event through the sink.
 */
#include "engine/sys/dialogs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/input.h"

namespace qv {

namespace {

constexpr Colour kPanel = Colour::hex(0xF6F1E3);
constexpr Colour kInk = Colour::hex(0x202020);
constexpr Colour kField = colours::white;
constexpr Colour kFieldEdge = Colour::hex(0x9E9E9E);
constexpr Colour kOk = Colour::hex(0x2E7D32);
constexpr Colour kCancel = Colour::hex(0x8A8A8A);
constexpr double kDim = 0.55;
constexpr int kArcSteps = 6;

// The right and bottom edges are outside, and an empty rectangle contains nothing, which rules out
// the cancel button of a message.
bool inside(const Rect& r, double x, double y) {
  return r.w > 0 && r.h > 0 && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

void fillRoundedRect(Canvas& canvas, const Rect& r, double radius, Colour colour) {
  // One fan from the centre around four quarter circles: a single shape, so alpha blends once.
  std::array<Vertex, 2 + 4 * (kArcSteps + 1)> fan;
  const auto at = [colour](double x, double y) {
    return Vertex{static_cast<float>(x), static_cast<float>(y), colour, 0, 0};
  };
  fan[0] = at(r.x + r.w / 2, r.y + r.h / 2);
  // A radius above half the shorter side would make the corner centres cross over.
  radius = std::min({radius, r.w / 2, r.h / 2});
  // The order matches the angles below: bottom right covers 0 to 90 degrees, then bottom left, top
  // left and top right.
  const std::array<std::array<double, 2>, 4> centres{{{r.x + r.w - radius, r.y + r.h - radius},
                                                      {r.x + radius, r.y + r.h - radius},
                                                      {r.x + radius, r.y + radius},
                                                      {r.x + r.w - radius, r.y + radius}}};
  // Slot 0 is the centre; four corners of seven points fill slots 1 to 28, and slot 29 closes the
  // rim.
  std::size_t n = 1;
  for (std::size_t corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= kArcSteps; ++step) {
      // Screen y grows downward, so this walks the corners clockwise on screen.
      const double a = (static_cast<double>(corner) + static_cast<double>(step) / kArcSteps) *
                       std::numbers::pi / 2;
      fan[n++] = at(centres[corner][0] + radius * std::cos(a),
                    centres[corner][1] + radius * std::sin(a));
    }
  }
  fan[n] = fan[1];
  canvas.triangleFan(fan);
}

void drawButton(Canvas& canvas, const Rect& r, double radius, Colour colour,
                std::string_view label, TextStyle style) {
  fillRoundedRect(canvas, r, radius, colour);
  style.halign = HAlign::Center;
  style.valign = VAlign::Middle;
  // The style passed in still carries the wrap width of the dialog's text.
  style.wrapWidth = -1;
  style.colour = colours::white;
  canvas.drawText(r.x + r.w / 2, r.y + r.h / 2, label, style);
}

// The end of the answer that fits the field, cut at a UTF-8 character boundary.
std::string_view visibleTail(const Canvas& canvas, std::string_view text, const TextStyle& style,
                             double width) {
  // Drops whole characters from the front and measures again until the rest fits. At 10 units a
  // character and a width of 100, twelve characters lose their first two.
  while (!text.empty() && canvas.textWidth(text, style) > width) {
    std::size_t cut = 1;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    text.remove_prefix(cut);
  }
  return text;
}

void drawField(Canvas& canvas, const Rect& r, std::string_view answer, TextStyle style) {
  canvas.fillRect(r.x, r.y, r.x + r.w, r.y + r.h, kField);
  canvas.outlineRect(r.x, r.y, r.x + r.w, r.y + r.h, 2, kFieldEdge);
  const double inset = r.h * 0.25;
  style.halign = HAlign::Left;
  style.valign = VAlign::Middle;
  style.wrapWidth = -1;
  // One inset lies before the text and two after it, which leaves space for the caret.
  const double room = r.w - 3 * inset;
  std::string_view shown = visibleTail(canvas, answer, style, room);
  canvas.drawText(r.x + inset, r.y + r.h / 2, shown, style);
  const double caretX = r.x + inset + canvas.textWidth(shown, style) + 2;
  canvas.drawLine(caretX, r.y + r.h * 0.2, caretX, r.y + r.h * 0.8, 2, kInk);
}

}  // namespace

void SystemDialogs::showMessage(const std::string& text) {
  queue_.push_back({false, kNoRequest, text, "", nextSerial_++});
}

RequestId SystemDialogs::askText(const std::string& prompt, const std::string& initial) {
  RequestId id = ids_.next();
  queue_.push_back({true, id, prompt, initial, nextSerial_++});
  return id;
}

void SystemDialogs::update(Input& input, const Canvas& canvas) {
  if (queue_.empty()) return;
  // Comes before the copy below: for a newly opened dialog it loads the initial answer into the
  // captured text, which would otherwise overwrite that answer.
  captureTyping(input);
  if (queue_.front().asksText) queue_.front().answer = input.capturedText();
  std::optional<bool> answer = answerOf(input, canvas);
  // Runs even when there is no answer yet, so the game sees no press or key; answerOf() must have
  // looked first.
  input.consumePressAndKeys();
  if (!answer) return;
  // The capture is released before the close and taken again after it, so the next dialog starts
  // from its own initial text and not from what was typed into this one.
  releaseTyping(input);
  close(*answer);
  captureTyping(input);
}

std::optional<bool> SystemDialogs::answerOf(const Input& input, const Canvas& canvas) const {
  const Dialog& top = queue_.front();
  if (input.keyPressed(keys::Enter)) return true;
  // A message has nothing to cancel, so Escape closes it as OK does.
  if (input.keyPressed(keys::Escape)) return !top.asksText;
  const Input::Pointer& pointer = input.pointer();
  // The serial tells this dialog from an earlier one whose layout is still in seen_ because
  // nothing has been drawn since it closed.
  if (!pointer.pressed || !seen_ || seen_->serial != top.serial) return std::nullopt;
  const DialogLayout& seen = seen_->layout;
  if (seen.guiWidth != canvas.guiWidth() || seen.guiHeight != canvas.guiHeight()) {
    return std::nullopt;  // the GUI layer changed size since the dialog was drawn
  }
  if (inside(seen.ok, pointer.guiX, pointer.guiY)) return true;
  if (inside(seen.cancel, pointer.guiX, pointer.guiY)) return false;
  return std::nullopt;
}

void SystemDialogs::captureTyping(Input& input) {
  // A message takes the typing too, and drops it, so it never surfaces in the game later.
  if (capturing_ || queue_.empty()) return;
  input.setTextCapture(true);
  input.capturedText() = queue_.front().answer;
  capturing_ = true;
}

void SystemDialogs::releaseTyping(Input& input) {
  if (!capturing_) return;
  input.setTextCapture(false);
  input.capturedText().clear();
  capturing_ = false;
}

void SystemDialogs::close(bool ok) {
  // The dialog leaves the queue before the sink runs, so a sink that opens another dialog adds it
  // to a queue without this one.
  Dialog dialog = std::move(queue_.front());
  queue_.pop_front();
  if (!dialog.asksText) return;
  AsyncEvent event;
  event.kind = AsyncKind::Dialog;
  event.id = dialog.id;
  event.status = ok ? AsyncStatus::Completed : AsyncStatus::Cancelled;
  if (ok) event.body = std::move(dialog.answer);
  if (sink_) sink_(std::move(event));
}

void SystemDialogs::draw(Canvas& canvas, FontId font) const {
  if (queue_.empty()) return;
  const Dialog& top = queue_.front();
  const Layer previous = canvas.layer();
  canvas.setLayer(Layer::Gui);

  TextStyle style;
  style.font = font;
  style.colour = kInk;
  style.halign = HAlign::Center;
  const DialogLayout layout = layoutDialog(canvas, style, top.text, top.asksText);
  // Kept with the serial so that answerOf() can tell which dialog these places belong to.
  seen_ = SeenLayout{top.serial, layout};

  canvas.fillRect(0, 0, layout.guiWidth, layout.guiHeight, colours::black, kDim);
  fillRoundedRect(canvas, layout.panel, layout.radius, kPanel);
  // The same width the layout measured with, so the text takes the height reserved for it.
  style.wrapWidth = layout.text.w;
  canvas.drawText(layout.text.x + layout.text.w / 2, layout.text.y, top.text, style);
  if (top.asksText) {
    drawField(canvas, layout.field, top.answer, style);
    drawButton(canvas, layout.cancel, layout.radius / 2, kCancel, "Cancel", style);
  }
  drawButton(canvas, layout.ok, layout.radius / 2, kOk, "OK", style);
  canvas.setLayer(previous);
}

}  // namespace qv
