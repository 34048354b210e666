#pragma once

#include <memory>
#include <string>

#include "engine/gfx/canvas.h"

namespace qv {

// No pixels: bookkeeping and text metrics only, for logic tests and benchmarks.
std::unique_ptr<Canvas> makeNullCanvas();
// An off-screen frame of w x h drawn by SDL's software renderer; needs no display.
// nullptr (with a log line) when it cannot be made.
std::unique_ptr<Canvas> makeSdlHeadlessCanvas(int w, int h);
// A resizable window; nullptr (with a log line) when there is no display.
std::unique_ptr<Canvas> makeSdlWindowCanvas(const std::string& title, int w = 450, int h = 800);

}  // namespace qv
