#include "server/core/settings.h"

#include "engine/net/json_reader.h"
#include "server/core/files.h"
#include "server/core/json_text.h"
#include "server/core/log.h"
#include "server/core/random.h"

namespace quorvel::server {
namespace {

constexpr const char* kScoreSecretFile = "score_secret";

std::string printableAscii() {
  std::string s;
  for (char c = '!'; c <= '~'; ++c) s.push_back(c);
  return s;
}

template <typename T>
std::optional<std::string> readNumber(const Json& obj, const char* key, T& out, double low,
                                      double high) {
  if (!obj.contains(key)) return std::nullopt;
  const Json& v = obj[key];
  if (!v.is_number() || v.get<double>() < low || v.get<double>() > high) {
    return std::string("setting \"") + key + "\" must be a number from " + std::to_string(low) +
           " to " + std::to_string(high);
  }
  out = static_cast<T>(v.get<double>());
  return std::nullopt;
}

std::optional<std::string> readText(const Json& obj, const char* key, std::string& out) {
  if (!obj.contains(key)) return std::nullopt;
  if (!obj[key].is_string()) return std::string("setting \"") + key + "\" must be a text";
  out = obj[key].get<std::string>();
  return std::nullopt;
}

}  // namespace

bool isValidScoreSecret(const std::string& secret) {
  if (secret.size() != 16) return false;
  for (unsigned char c : secret) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

std::variant<Settings, std::string> parseSettings(const std::string& text) {
  const qv::JsonRead read = qv::readJson(text);
  if (!read.value) return "settings: " + read.why;
  if (!read.value->is_object()) return std::string("settings are not a JSON object");
  const Json& obj = *read.value;
  Settings s;
  for (const auto& error :
       {readText(obj, "score_secret", s.scoreSecret), readText(obj, "default_country", s.defaultCountry),
        readText(obj, "public_url", s.publicUrl), readText(obj, "api_key", s.apiKey),
        readNumber(obj, "requests_per_second", s.requestsPerSecond, 0.1, 1e6),
        readNumber(obj, "request_burst", s.requestBurst, 1, 1e7),
        readNumber(obj, "max_streams_per_user", s.maxStreamsPerUser, 1, 1e6),
        readNumber(obj, "max_connections_per_address", s.maxConnectionsPerAddress, 1, 1e7),
        readNumber(obj, "idle_timeout_seconds", s.idleTimeoutSeconds, 1, 86400),
        readNumber(obj, "io_threads", s.ioThreads, 1, 64),
        readNumber(obj, "abandoned_game_seconds", s.abandonedGameSeconds, 60, 1e9),
        readNumber(obj, "sign_ups_per_address_per_hour", s.signUpsPerAddressPerHour, 1, 1e7)}) {
    if (error) return *error;
  }
  if (obj.contains("score_secret") && !isValidScoreSecret(s.scoreSecret)) {
    return std::string("setting \"score_secret\" must be 16 printable ASCII characters");
  }
  if (s.defaultCountry.empty() || s.defaultCountry.size() > 8) {
    return std::string("setting \"default_country\" must be a short country code");
  }
  while (!s.publicUrl.empty() && s.publicUrl.back() == '/') s.publicUrl.pop_back();
  return s;
}

std::optional<std::string> completeScoreSecret(Settings& settings,
                                               const std::filesystem::path& dataDir) {
  if (!settings.scoreSecret.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  const auto secret = readOrCreateSecretFile(dataDir / kScoreSecretFile,
                                             [] { return randomText(16, printableAscii()); });
  if (!secret) return std::string("cannot keep the score secret in the data folder");
  if (!isValidScoreSecret(*secret)) {
    return std::string("the score secret kept in the data folder is damaged");
  }
  settings.scoreSecret = *secret;
  return std::nullopt;
}

std::variant<Settings, std::string> loadSettings(const std::optional<std::filesystem::path>& file,
                                                 const std::filesystem::path& dataDir) {
  Settings settings;
  if (file) {
    const auto text = readWholeFile(*file);
    if (!text) return "cannot read the settings file " + file->string();
    auto parsed = parseSettings(*text);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    settings = std::get<Settings>(parsed);
  }
  if (auto error = completeScoreSecret(settings, dataDir)) return *error;
  return settings;
}

}  // namespace quorvel::server
