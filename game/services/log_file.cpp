/*
 * Appends single lines to files in the data folder, opening and closing the file on each call.
 */
#include "game/services/log_file.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"

namespace qv::game {

bool appendLogLine(std::string_view fileName, std::string_view line) {
  auto path = Game::current().files().pathOf(fileName);
  if (!path) {
    logLine("services", "refused log file name " + std::string(fileName));
    return false;
  }
  // The data folder may not exist yet on a first start.
  std::error_code error;
  // An error here is not checked, as the stream then fails too and is reported below.
  std::filesystem::create_directories(path->parent_path(), error);
  std::ofstream out(*path, std::ios::app | std::ios::binary);
  out << line << '\n';
  // Buffered text may fail only when written out, so the flush must precede the check.
  out.flush();
  if (!out) {
    logLine("services", "could not write to " + std::string(fileName));
    return false;
  }
  return true;
}

}  // namespace qv::game
