#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qv {
class DataFolder;
}

namespace qv::game {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

inline constexpr int kSmallestWindowSide = 100;
inline constexpr int kLargestWindowSide = 10000;

// "WxH" with both sides within the limits above; nullopt otherwise.
std::optional<WindowSize> parseWindowSize(const std::string& text);

// The window's size as the settings hold it ("window_width", "window_height"); nullopt when
// either is missing or out of the limits.
std::optional<WindowSize> WindowSize_fromSettings(const nlohmann::json& settings);

// Keeps the size in settings.json of the data folder, beside whatever else the file holds.
// A file that is there but not a JSON object is the player's to mend: it is left alone and
// false is returned with a log line.
bool WindowSize_remember(const DataFolder& folder, WindowSize size);

}  // namespace qv::game
