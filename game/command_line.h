#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/window_size.h"

namespace qv::game {

// --start online:create:R:N (a public room of rules R for N players) or online:join:CODE.
struct OnlineStart {
  bool create = false;
  int rules = 0;
  int players = 4;
  std::string roomID;  // upper case
};

// What the client was asked to do on its command line.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::string dataDir;
  std::string server;
  bool headless = false;
  std::optional<int> frames;
  std::string screenshot;
  std::string screen;
  // --start vscpu:R:S
  std::optional<int> startRules;
  std::optional<int> startStage;
  std::optional<OnlineStart> startOnline;
  bool autoplay = false;
  std::string lang;
  std::optional<std::uint64_t> seed;
  // --size WxH: the window's size, or the headless canvas's.
  std::optional<WindowSize> size;
  // --replay FILE: a match file (or a list of matches) to watch.
  std::string replay;
};

struct CommandLineResult {
  CommandLine line;
  std::string error;  // empty when the line was understood
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
// Whether the N frames of --frames keep real time (30 a second) rather than run as fast as they can:
// a run that meets other clients through a server must, since presence, polls and turn clocks
// count real milliseconds there. A screenshot run never waits.
bool framesKeepRealTime(const CommandLine& line);
std::string commandLineUsage();

}  // namespace qv::game
