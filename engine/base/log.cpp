#include "engine/base/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace qv {

void logLine(std::string_view area, std::string_view message) {
  // One write per line so that lines from the HTTP thread and the frame loop never interleave.
  std::string line;
  line.reserve(area.size() + message.size() + 4);
  line.append("[").append(area).append("] ").append(message).append("\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace qv
