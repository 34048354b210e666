/*
 * Collects pointer, key, text and file-drop events into the state the game reads for one frame.
 * The feed calls set flags and fill lists, and endFrame() clears what belongs to that frame while
 * typed text and the held state carry over. A release that comes in the same frame as its press is
 * put off through pendingRelease_, which endFrame() turns into the next frame's release.
 */
#include "engine/base/input.h"

#include <algorithm>

namespace qv {

bool Input::keyPressed(int key) const {
  return std::find(keysPressed_.begin(), keysPressed_.end(), key) != keysPressed_.end();
}

void Input::feedPointerMove(double windowX, double windowY, PointerSource source) {
  pointer_.windowX = windowX;
  pointer_.windowY = windowY;
  pointer_.source = source;
}

void Input::feedPointerDown(double windowX, double windowY, PointerSource source) {
  feedPointerMove(windowX, windowY, source);
  pointer_.pressed = true;
  pointer_.held = true;
}

void Input::feedPointerUp(double windowX, double windowY, PointerSource source) {
  feedPointerMove(windowX, windowY, source);
  // A press and release inside one frame still shows as a press this frame and a release
  // the next, so a quick tap is never lost.
  if (pointer_.pressed) {
    pendingRelease_ = true;
    return;
  }
  // After consumePressAndKeys() has taken a press, held is already false, so lifting that finger
  // reports no release.
  pointer_.released = pointer_.held;
  pointer_.held = false;
}

void Input::feedKey(int key) {
  keysPressed_.push_back(key);
  lastKey_ = key;
  std::string& typed = capturing_ ? captured_ : typed_;
  if (key == keys::Backspace && !typed.empty()) {
    // Remove one whole UTF-8 character.
    std::size_t cut = typed.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(typed[cut]) & 0xC0) == 0x80) --cut;
    // For the bytes 61 C3 A9 ("aé") cut starts at 2, steps back over A9 to C3 at 1, and the erase
    // leaves "a".
    typed.erase(cut);
  }
}

void Input::feedText(const std::string& utf8) {
  if (utf8.empty()) return;
  (capturing_ ? captured_ : typed_) += utf8;
  // The last character is the last whole UTF-8 sequence.
  std::size_t start = utf8.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
  lastChar_ = utf8.substr(start);
}

void Input::setPositions(double guiX, double guiY, double roomX, double roomY) {
  pointer_.guiX = guiX;
  pointer_.guiY = guiY;
  pointer_.roomX = roomX;
  pointer_.roomY = roomY;
}

void Input::consumePressAndKeys() {
  keysPressed_.clear();
  if (!pointer_.pressed) return;
  pointer_.pressed = false;
  pointer_.held = false;
  // Dropped too, or a tap already lifted would show up as a release next frame.
  pendingRelease_ = false;
}

void Input::endFrame() {
  pointer_.pressed = false;
  pointer_.released = false;
  if (pendingRelease_) {
    pendingRelease_ = false;
    pointer_.released = true;
    pointer_.held = false;
  }
  keysPressed_.clear();
  dropped_.clear();
}

void Input::feedDroppedFile(std::string path) { dropped_.push_back(std::move(path)); }

}  // namespace qv
