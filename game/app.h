#pragma once

#include "game/command_line.h"

namespace qv::game {

// Runs the client as the command line asks; returns the process exit code.
int runClient(const CommandLine& line);

}  // namespace qv::game
