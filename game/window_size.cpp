/*
 * Reads a window size from two outside forms, "WxH" text and two integer keys of the settings, and
 * writes it back to settings.json. Both reads pass each side through the same limit check and give
 * both sides or nothing, never a clamped or half-filled size. The write changes its two keys in
 * the object already in the file.
 */
#include "game/window_size.h"

#include <charconv>

#include "engine/base/log.h"
#include "engine/io/data_folder.h"
#include "game/settings.h"

namespace qv::game {
namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kWidthKey = "window_width";
constexpr const char* kHeightKey = "window_height";

// Takes long long so that a JSON integer is checked before it is narrowed to int: 4294968196 would
// otherwise wrap to 900 and pass.
bool acceptable(long long side) { return side >= kSmallestWindowSide && side <= kLargestWindowSide; }

std::optional<int> side(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not part of the number, so end must reach the
  // end of the text. A number too big for int shows in ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !acceptable(value))
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<WindowSize> parseWindowSize(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = side(text.substr(0, x));
  // The split is at the first 'x', so "900x700x2" leaves "700x2" here, which side refuses.
  auto h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return WindowSize{*w, *h};
}

std::optional<WindowSize> WindowSize_fromSettings(const nlohmann::json& settings) {
  auto w = settings.find(kWidthKey);
  auto h = settings.find(kHeightKey);
  if (w == settings.end() || h == settings.end() || !w->is_number_integer() || !h->is_number_integer())
    return std::nullopt;
  const long long width = w->get<long long>(), height = h->get<long long>();
  if (!acceptable(width) || !acceptable(height)) return std::nullopt;
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

bool WindowSize_remember(const DataFolder& folder, WindowSize size) {
  nlohmann::json settings = nlohmann::json::object();
  if (auto text = folder.readText(kSettingsFile)) {
    JsonRead read = readJson(*text, kSettingsLimits);
    if (!read.value || !read.value->is_object()) {
      logLine("settings", "settings.json is " + (read.value ? std::string("not a JSON object") : read.why) +
                              "; the window size is not kept in it");
      return false;
    }
    // Starting from the parsed object is what keeps the other keys. When no text could be read,
    // the empty object stands and the file gets just these two.
    settings = std::move(*read.value);
  }
  settings[kWidthKey] = size.width;
  settings[kHeightKey] = size.height;
  if (!folder.writeText(kSettingsFile, settings.dump(2) + "\n")) {
    logLine("settings", "the window size could not be written to settings.json");
    return false;
  }
  return true;
}

}  // namespace qv::game
