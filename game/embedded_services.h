#pragma once

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

namespace qv::server {
class EmbeddedServer;
}

namespace qv::game {

// The online services on 127.0.0.1, for a client that has no service address configured.
// Holds the server for as long as it lives.
class EmbeddedServices {
 public:
  EmbeddedServices();
  ~EmbeddedServices();
  EmbeddedServices(const EmbeddedServices&) = delete;
  EmbeddedServices& operator=(const EmbeddedServices&) = delete;

  // When settings name no "server", starts one with its data under dataDir/server and points
  // "server" at it; the score secret is shared both ways so that signed calls agree. Returns
  // false (with a log line) when it could not start: online play then reports itself offline.
  bool startIfUnconfigured(nlohmann::json& settings, const std::filesystem::path& dataDir);
  bool running() const { return server_ != nullptr; }

 private:
  std::unique_ptr<qv::server::EmbeddedServer> server_;
};

}  // namespace qv::game
