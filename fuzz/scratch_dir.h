#pragma once
// A folder of this fuzz process's own, quorvel-fuzz-<pid>, made on first use; libFuzzer ends a
// run without running exit handlers, so scripts/fuzz.sh removes it after the run. In memory where the system has such a folder: every save
// syncs its file to disk, which would otherwise hold a target to a few dozen inputs a second.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace qv::fuzz {

inline const std::filesystem::path& Fuzz_scratchDir() {
  static const std::filesystem::path dir = [] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
    std::filesystem::path p = base / ("quorvel-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}

}  // namespace qv::fuzz
