#pragma once
// A folder of this fuzz process's own under the system's temporary folder, made on first use and
// left for the system to clear (libFuzzer ends a run by exiting).

#include <unistd.h>

#include <filesystem>
#include <string>

namespace qv::fuzz {

inline const std::filesystem::path& Fuzz_scratchDir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("quorvel-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}

}  // namespace qv::fuzz
