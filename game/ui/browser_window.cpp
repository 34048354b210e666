#include "game/ui/browser_window.h"

#include <nlohmann/json.hpp>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/net/json_reader.h"

namespace qv::game {

namespace {

// A page coordinate or size: a number no window comes near is refused rather than converted,
// since converting an out-of-range double to int is undefined.
std::optional<int> pagePixels(const nlohmann::json& doc, const char* key) {
  constexpr double kLimit = 1 << 20;
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  if (!(value > -kLimit && value < kLimit)) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<BrowserWindow> parseBrowserWindow(std::string_view json) {
  // Four numbers in one flat object.
  auto read = readJson(json, {.maxBytes = 1024, .maxDepth = 1}).value;
  if (!read || !read->is_object()) return std::nullopt;
  const auto w = pagePixels(*read, "w"), h = pagePixels(*read, "h");
  const auto x = pagePixels(*read, "x"), y = pagePixels(*read, "y");
  if (!w || !h || !x || !y || *w <= 0 || *h <= 0) return std::nullopt;
  return BrowserWindow{*w, *h, *x, *y};
}

bool ViewScaler_browserWindow(std::string_view json) {
  auto win = parseBrowserWindow(json);
  if (!win) {
    logLine("ui", "browser window callback: ignored a text that is not {w, h, x, y}");
    return false;
  }
  // The canvas stretches the view over the whole window, so its port follows the window.
  // Moving the window on the page is the page's own business in a browser build.
  Game::current().canvas().resizeWindow(win->w, win->h);
  return true;
}

void ViewScaler_browserHook(double /*viewWidth*/, double /*viewHeight*/) {}

}  // namespace qv::game
