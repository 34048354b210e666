#pragma once

#include "server/core/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qv::server {

// The server's settings. A settings file (JSON object) may give any of the keys named in the
// comments; the rest keep these defaults.
struct Settings {
  std::string scoreSecret;                    // "score_secret": 16 printable ASCII characters
  std::string defaultCountry = "US";          // "default_country"
  std::string geoipDatabase;                  // "geoip_database": a MaxMind-format file
  std::string publicUrl;                      // "public_url": base address clients reach
  std::string apiKey;                         // "api_key": when set, sign-in calls must carry it
  // "database": empty keeps everything in SQLite under the data folder; a PostgreSQL connection
  // string ("host=... dbname=..." or "postgresql://...") keeps it there instead, where several
  // instances can share it. It may hold a password, so it is never logged.
  std::string database;
  double requestsPerSecond = 50;              // "requests_per_second": per token (or address)
  double requestBurst = 200;                  // "request_burst"
  std::size_t maxStreamsPerUser = 1000;       // "max_streams_per_user"
  std::size_t maxConnectionsPerAddress = 256; // "max_connections_per_address" (IPv6: per /64)
  unsigned idleTimeoutSeconds = 30;           // "idle_timeout_seconds": a kept-alive connection
                                              // with no request for this long is closed
  unsigned ioThreads = 1;                     // "io_threads"
  std::int64_t abandonedGameSeconds = 86400;  // "abandoned_game_seconds": game node clean-up
  // "sign_ups_per_address_per_hour": an installation signs up once and keeps its account, so
  // even a household or a classroom behind one address needs few; 30 spares them while a
  // script gets at most 720 accounts a day from one address.
  double signUpsPerAddressPerHour = 30;
};

// True for exactly 16 printable ASCII characters.
bool isValidScoreSecret(const std::string& secret);

// Fine, or the first setting that cannot be right: for settings built in code, which
// parseSettings checks the same way. An empty score secret is fine (completeScoreSecret fills it).
Status checkSettings(const Settings& settings);

// Reads the settings file (when given) and completes the score secret from the data folder,
// creating it there at the first start.
// `database`, when given, stands over the file's "database".
Result<Settings> loadSettings(const std::optional<std::filesystem::path>& file,
                              const std::filesystem::path& dataDir,
                              const std::optional<std::string>& database = std::nullopt);

// Parses a settings JSON text over the defaults.
Result<Settings> parseSettings(const std::string& text);

// A fresh score secret.
Result<std::string> makeScoreSecret();

// Gives `settings` a score secret from the data folder when it has none. On a shared database
// the server takes it from there instead, at its start.
Status completeScoreSecret(Settings& settings, const std::filesystem::path& dataDir);

}  // namespace qv::server
