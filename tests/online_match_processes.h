#pragma once

#include "server/testing/child_server.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::game::testing {

// One `quorvel --headless --autoplay` client process with its own data folder; its stderr goes
// to log.txt there.
struct ClientProcess {
  std::filesystem::path dataDir;
  std::unique_ptr<server::testing::ChildServer> process;

  std::string log() const;
};

// The last line of a client's standard output that holds a JSON object, or null.
nlohmann::json lastSummary(const std::string& out);

// Starts a client on `server` that begins with `what` (an "online:..." start), in a data folder
// of its own under `folders` named after `seed`.
ClientProcess startClient(const std::filesystem::path& folders, const std::string& server,
                          const std::string& what, int seed);

// Four clients meet in one Block room and play its match to the end: the first creates the room
// through serverFor(0), the others join it through serverFor(1..3). Fails the calling test unless
// every client ends well, all saw the same room and the same number of moves, and exactly one won.
void playOneMatch(const std::filesystem::path& folders,
                  const std::function<std::string(int player)>& serverFor);

}  // namespace qv::game::testing
