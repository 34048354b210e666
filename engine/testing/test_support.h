#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/game.h"

namespace qv::testing {

// A fresh, empty folder under the system's temporary folder.
inline std::filesystem::path freshFolder(const std::string& tag) {
  auto dir = std::filesystem::temp_directory_path() /
             ("quorvel-" + tag + "-" + std::to_string(::getpid()) + "-" +
              std::to_string(reinterpret_cast<std::uintptr_t>(&tag)));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Options for a logic-only headless game: null canvas, no network, no sound.
inline GameOptions logicOptions(const std::string& tag) {
  GameOptions o;
  o.headless = true;
  o.pixels = false;
  o.withHttp = false;
  o.withAudio = false;
  o.seed = 1;
  o.dataDir = freshFolder(tag);
  return o;
}

}  // namespace qv::testing
