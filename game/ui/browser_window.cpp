#include "game/ui/browser_window.h"

#include <nlohmann/json.hpp>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/net/json_reader.h"

namespace qv::game {

std::optional<BrowserWindow> parseBrowserWindow(std::string_view json) {
  // Four numbers in one flat object.
  auto read = readJson(json, {.maxBytes = 1024, .maxDepth = 1}).value;
  if (!read || !read->is_object()) return std::nullopt;
  const nlohmann::json& doc = *read;
  for (const char* key : {"w", "h", "x", "y"})
    if (!doc.contains(key) || !doc[key].is_number()) return std::nullopt;
  BrowserWindow win{doc["w"].get<int>(), doc["h"].get<int>(), doc["x"].get<int>(),
                    doc["y"].get<int>()};
  if (win.w <= 0 || win.h <= 0) return std::nullopt;
  return win;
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
