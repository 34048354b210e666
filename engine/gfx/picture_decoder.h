#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/gfx/image.h"

namespace qv {

// PNG and JPEG pictures through SDL_image; nothing (with a log line) for unreadable input.
std::optional<Image> decodePicture(std::span<const std::uint8_t> bytes);
std::optional<Image> loadPicture(const std::string& path);

}  // namespace qv
