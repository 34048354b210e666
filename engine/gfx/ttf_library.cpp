#include "engine/gfx/ttf_library.h"

#include <SDL2/SDL_ttf.h>

#include <string>

#include "engine/base/log.h"

namespace qv {

std::mutex& TtfLibrary::lock() {
  static std::mutex m;
  return m;
}

// SDL_ttf counts its starts, so each holder's TTF_Init is matched by its own TTF_Quit.
TtfLibrary::TtfLibrary() {
  std::lock_guard guard(lock());
  if (TTF_Init() != 0) {
    logLine("gfx", std::string("the font library did not start: ") + TTF_GetError());
    return;
  }
  started_ = true;
}

TtfLibrary::~TtfLibrary() {
  std::lock_guard guard(lock());
  if (started_) TTF_Quit();
}

}  // namespace qv
