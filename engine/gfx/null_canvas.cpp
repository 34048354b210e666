/*
 * Reports a screenshot request as failed, since there is nothing to save.
 */
#include "engine/gfx/null_canvas.h"

#include <cstdio>

namespace qv {

bool NullCanvas::saveScreenshot(const std::string& path) {
  std::fprintf(stderr, "gfx: no screenshot %s: this canvas has no pixels\n", path.c_str());
  return false;
}

}  // namespace qv
