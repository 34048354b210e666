#pragma once

#include <SDL2/SDL.h>

#include <optional>

namespace qv {

class Input;

// SDL key codes as the game knows them (printable keys are ASCII; the named keys of
// engine/core/input.h keep their SDL values; the keypad's Enter and digits read as the main ones).
int gameKeyCode(SDL_Keycode sym);

// What a window event means for the window itself.
struct WindowChange {
  bool quit = false;
  bool resized = false;
  int width = 0;
  int height = 0;
  // F11: the window goes to full screen or back (the key is the window's, not the game's).
  bool toggleFullscreen = false;
};

// Turns SDL events into Input calls: the mouse, or the first finger down (touch positions
// come normalised and are scaled to the window), keys, typed text and dropped files. A drop
// event's file name is SDL's to hand over: apply() takes it and frees it.
class WindowEventTranslator {
 public:
  WindowChange apply(const SDL_Event& event, int windowWidth, int windowHeight, Input& input);

 private:
  std::optional<SDL_FingerID> finger_;
};

}  // namespace qv
