#pragma once

#include <string>
#include <vector>

namespace qv {

// Key codes: printable keys are their lower-case ASCII code; these name the others.
namespace keys {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 127;
inline constexpr int Left = 0x4000'0050;
inline constexpr int Right = 0x4000'004F;
inline constexpr int Up = 0x4000'0052;
inline constexpr int Down = 0x4000'0051;
}  // namespace keys

// What moves the pointer: a finger covers what it holds, a mouse pointer does not.
enum class PointerSource { Mouse, Touch };

// The first finger (or the mouse) and the keyboard, as seen in the current frame.
// Backends and test scripts feed it between frames through the `feed*` calls; the game
// computes the GUI and room positions at the start of every frame.
class Input {
 public:
  struct Pointer {
    bool pressed = false;   // went down this frame
    bool held = false;      // is down
    bool released = false;  // went up this frame
    double windowX = 0, windowY = 0;
    double guiX = 0, guiY = 0;
    double roomX = 0, roomY = 0;
    PointerSource source = PointerSource::Mouse;  // what fed it last
    bool touch() const { return source == PointerSource::Touch; }
  };

  const Pointer& pointer() const { return pointer_; }
  bool keyPressed(int key) const;
  const std::vector<int>& keysPressed() const { return keysPressed_; }
  // The typed-text buffer: typed characters are appended (Backspace removes the last one);
  // game code may read, change or clear it.
  std::string& typedText() { return typed_; }
  const std::string& typedText() const { return typed_; }
  int lastKey() const { return lastKey_; }
  const std::string& lastChar() const { return lastChar_; }
  // Paths of the files dropped onto the window this frame, in the order they came.
  const std::vector<std::string>& droppedFiles() const { return dropped_; }

  // --- feeding (backends, scripts) ---
  void feedPointerMove(double windowX, double windowY, PointerSource source = PointerSource::Mouse);
  void feedPointerDown(double windowX, double windowY, PointerSource source = PointerSource::Mouse);
  void feedPointerUp(double windowX, double windowY, PointerSource source = PointerSource::Mouse);
  void feedKey(int key);
  void feedText(const std::string& utf8);
  void feedDroppedFile(std::string path);

  // Called by the game at the end of a frame: this-frame flags are cleared.
  void endFrame();
  // Called by the game at the start of a frame with the mapping of the current canvas.
  void setPositions(double guiX, double guiY, double roomX, double roomY);

  // --- a system dialog over the game takes the input ---
  // Takes this frame's keys and pointer press from the game. A touch whose press was taken
  // stays hidden (not held, no release) until it is lifted.
  void consumePressAndKeys();
  // While on, typed text and Backspace edit capturedText() instead of typedText(), so the
  // game's buffer never sees what is typed into the dialog.
  void setTextCapture(bool on) { capturing_ = on; }
  std::string& capturedText() { return captured_; }

 private:
  Pointer pointer_;
  bool pendingRelease_ = false;
  std::vector<int> keysPressed_;
  std::string typed_;
  bool capturing_ = false;
  std::string captured_;
  int lastKey_ = 0;
  std::string lastChar_;
  std::vector<std::string> dropped_;
};

}  // namespace qv
