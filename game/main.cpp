/*
 * Turns the command line into one outcome: an error with the usage on stderr and exit code 2, help
 * or version on stdout with code 0, or the client's own result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "game/app.h"
#include "game/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = qv::game::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quorvel: %s\n\n%s", parsed.error.c_str(), qv::game::commandLineUsage().c_str());
    return 2;
  }
  if (parsed.line.help) {
    std::printf("%s", qv::game::commandLineUsage().c_str());
    return 0;
  }
  if (parsed.line.version) {
    std::printf("quorvel %s\n", QUORVEL_VERSION);
    return 0;
  }
  return qv::game::runClient(parsed.line);
}
