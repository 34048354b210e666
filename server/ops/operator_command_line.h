#pragma once

namespace qv::server {

// True when the command line names an operator command ("get", "set", "scores") rather than the
// server's run mode.
bool isOperatorCommand(int argc, char** argv);

// Runs the operator command: its value on stdout, or one line on stderr. Returns the exit code:
// 0 done, 1 the command failed (no data folder, no server answering, a server that stopped
// half-way, a refused write), 2 a bad command line (unknown option, bad path, bad JSON, a bad
// period, country or limit).
int runOperatorCommand(int argc, char** argv);

// The lines of the usage text that describe the operator commands.
extern const char* const kOperatorUsage;

}  // namespace qv::server
