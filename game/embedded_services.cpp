#include "game/embedded_services.h"

#include <string>
#include <variant>

#include "engine/base/log.h"
#include "server/embedded_server.h"

namespace qv::game {

EmbeddedServices::EmbeddedServices() = default;
EmbeddedServices::~EmbeddedServices() = default;

bool EmbeddedServices::startIfUnconfigured(nlohmann::json& settings,
                                           const std::filesystem::path& dataDir) {
  if (settings.value("server", std::string()) != "") return true;

  nlohmann::json serverSettings = nlohmann::json::object();
  const std::string secret = settings.value("score_secret", std::string());
  if (!secret.empty()) serverSettings["score_secret"] = secret;
  auto parsed = quorvel::server::parseSettings(serverSettings.dump());
  if (auto* error = std::get_if<std::string>(&parsed)) {
    logLine("online", "the local services could not start: " + *error);
    return false;
  }
  auto& chosen = std::get<quorvel::server::Settings>(parsed);
  const std::filesystem::path folder = dataDir / "server";
  if (auto error = quorvel::server::completeScoreSecret(chosen, folder)) {
    logLine("online", "the local services could not start: " + *error);
    return false;
  }

  quorvel::server::EmbeddedServer::Options options;
  options.dataDir = folder;
  options.settings = chosen;
  std::string error;
  server_ = quorvel::server::EmbeddedServer::start(options, &error);
  if (!server_) {
    logLine("online", "the local services could not start: " + error);
    return false;
  }
  settings["server"] = server_->baseUrl();
  settings["score_secret"] = chosen.scoreSecret;
  return true;
}

}  // namespace qv::game
