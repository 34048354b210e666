/*
 * Starts a local server when the settings name none, then writes its address and score secret back
 * into the settings. Both are written only after the server has started, so a failure leaves the
 * settings as they were.
 */
#include "game/embedded_services.h"

#include <string>

#include "engine/base/log.h"
#include "server/embedded_server.h"

namespace qv::game {

// Defined here, where EmbeddedServer is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
EmbeddedServices::EmbeddedServices() = default;
EmbeddedServices::~EmbeddedServices() = default;

bool EmbeddedServices::startIfUnconfigured(nlohmann::json& settings,
                                           const std::filesystem::path& dataDir) {
  if (settings.value("server", std::string()) != "") return true;

  qv::server::Settings chosen;
  const auto secret = settings.find("score_secret");
  if (secret != settings.end() && secret->is_string()) chosen.scoreSecret = *secret;
  const std::filesystem::path folder = dataDir / "server";
  qv::server::Status ready = qv::server::checkSettings(chosen);
  // Runs only if the settings passed the check, and either failure ends in the same log line.
  if (ready) ready = qv::server::completeScoreSecret(chosen, folder);
  if (!ready) {
    logLine("online", "the local services could not start: " + ready.error());
    return false;
  }

  qv::server::EmbeddedServer::Options options;
  options.dataDir = folder;
  options.settings = chosen;
  auto started = qv::server::EmbeddedServer::start(options);
  if (!started) {
    logLine("online", "the local services could not start: " + started.error());
    return false;
  }
  server_ = std::move(*started);
  settings["server"] = server_->baseUrl();
  settings["score_secret"] = chosen.scoreSecret;
  return true;
}

}  // namespace qv::game
