#pragma once

#include <string_view>

namespace qv::game {

// Appends one line to a log file in the data folder of the current game; false (with a log
// line) when it cannot be written.
bool appendLogLine(std::string_view fileName, std::string_view line);

}  // namespace qv::game
