#pragma once

#include <mutex>

namespace qv {

// One start of the font library, held for as long as the object lives. Every user of SDL_ttf
// in the engine (faces for the canvas, the text rasteriser for the art kit) holds one, so the
// library starts with the first and stops with the last. The library is shared by every thread:
// opening or closing a font takes its lock.
class TtfLibrary {
 public:
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;

  // False (after a log line) when the library did not start.
  bool started() const { return started_; }
  static std::mutex& lock();

 private:
  bool started_ = false;
};

}  // namespace qv
