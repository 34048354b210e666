/*
 * Builds the concrete canvases behind the Canvas interface, so that callers can choose one without
 * including the null or SDL canvas headers.
 */
#include "engine/gfx/canvas_factory.h"

#include "engine/gfx/null_canvas.h"
#include "engine/gfx/sdl_canvas.h"

namespace qv {

std::unique_ptr<Canvas> makeNullCanvas() { return std::make_unique<NullCanvas>(); }

std::unique_ptr<Canvas> makeSdlHeadlessCanvas(int w, int h) {
  return SdlCanvas::makeHeadless(w, h);
}

std::unique_ptr<Canvas> makeSdlWindowCanvas(const std::string& title, int w, int h) {
  return SdlCanvas::makeWindow(title, w, h);
}

}  // namespace qv
