#pragma once

#include <optional>
#include <string_view>

namespace qv::game {

// What the browser page asks of the game window: its size and place on the page.
struct BrowserWindow {
  int w = 0;
  int h = 0;
  int x = 0;
  int y = 0;
};

// The page's JSON text {"w", "h", "x", "y"}; nullopt unless it parses and holds all four
// as numbers (w and h above 0).
std::optional<BrowserWindow> parseBrowserWindow(std::string_view json);

// The page's window-size callback (browser builds): resizes the window and its drawing
// surface to w x h. Anything that does not parse is ignored. Returns whether it applied.
bool ViewScaler_browserWindow(std::string_view json);

// Called after the view is placed, with its size; a hook for the browser page that does
// nothing on other builds.
void ViewScaler_browserHook(double viewWidth, double viewHeight);

}  // namespace qv::game
