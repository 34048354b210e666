/*
 * Turns a JSON settings file into a Settings value and sees to its score secret. loadSettings
 * reads the file, lets parseSettings check it over the defaults, puts the caller's database over
 * the file's, and last calls completeScoreSecret. The order matters: the database decides whether
 * the data folder is asked for a secret, and refused settings leave that folder untouched.
 */
#include "server/core/settings.h"

#include "engine/net/json_reader.h"
#include "server/core/files.h"
#include "server/core/json_text.h"
#include "server/core/log.h"
#include "server/core/random.h"

namespace qv::server {
namespace {

constexpr const char* kScoreSecretFile = "score_secret";

// The 94 characters from '!' to '~'. The space is left out, though isValidScoreSecret accepts it.
std::string printableAscii() {
  std::string s;
  for (char c = '!'; c <= '~'; ++c) s.push_back(c);
  return s;
}

// A missing key leaves `out` at its default. The range is checked on the double before the cast,
// so the bounds must fit T; a fraction is cut for whole-number fields, so 2.7 threads become 2.
template <typename T>
Status readNumber(const Json& obj, const char* key, T& out, double low, double high) {
  if (!obj.contains(key)) return {};
  const Json& v = obj[key];
  if (!v.is_number() || v.get<double>() < low || v.get<double>() > high) {
    return failure(std::string("setting \"") + key + "\" must be a number from " +
                   std::to_string(low) + " to " + std::to_string(high));
  }
  out = static_cast<T>(v.get<double>());
  return {};
}

Status readText(const Json& obj, const char* key, std::string& out) {
  if (!obj.contains(key)) return {};
  if (!obj[key].is_string()) return failure(std::string("setting \"") + key + "\" must be a text");
  out = obj[key].get<std::string>();
  return {};
}

}  // namespace

// The size counts bytes, so a character outside ASCII takes several of the 16 and is then refused
// by the range check.
bool isValidScoreSecret(const std::string& secret) {
  if (secret.size() != 16) return false;
  for (unsigned char c : secret) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

Status checkSettings(const Settings& s) {
  if (!s.scoreSecret.empty() && !isValidScoreSecret(s.scoreSecret)) {
    return failure("setting \"score_secret\" must be 16 printable ASCII characters");
  }
  if (s.defaultCountry.empty() || s.defaultCountry.size() > 8) {
    return failure("setting \"default_country\" must be a short country code");
  }
  return {};
}

Result<Settings> parseSettings(const std::string& text) {
  const qv::JsonRead read = qv::readJson(text);
  if (!read.value) return failure("settings: " + read.why);
  if (!read.value->is_object()) return failure("settings are not a JSON object");
  const Json& obj = *read.value;
  Settings s;
  // Every read runs while this list is built, writing straight into `s`; the loop then reports the
  // first failure in list order. A failed parse discards `s` as a whole.
  for (const Status& field :
       {readText(obj, "score_secret", s.scoreSecret),
        readText(obj, "default_country", s.defaultCountry),
        readText(obj, "geoip_database", s.geoipDatabase),
        readText(obj, "public_url", s.publicUrl), readText(obj, "api_key", s.apiKey),
        readText(obj, "database", s.database),
        readNumber(obj, "requests_per_second", s.requestsPerSecond, 0.1, 1e6),
        readNumber(obj, "request_burst", s.requestBurst, 1, 1e7),
        readNumber(obj, "max_streams_per_user", s.maxStreamsPerUser, 1, 1e6),
        readNumber(obj, "max_connections_per_address", s.maxConnectionsPerAddress, 1, 1e7),
        readNumber(obj, "idle_timeout_seconds", s.idleTimeoutSeconds, 1, 86400),
        readNumber(obj, "io_threads", s.ioThreads, 1, 64),
        readNumber(obj, "abandoned_game_seconds", s.abandonedGameSeconds, 60, 1e9),
        readNumber(obj, "sign_ups_per_address_per_hour", s.signUpsPerAddressPerHour, 1, 1e7)}) {
    if (!field) return field.failed();
  }
  // A secret given as "" is as wrong as one of the wrong length, not a request for a new one.
  if (obj.contains("score_secret") && !isValidScoreSecret(s.scoreSecret)) {
    return failure("setting \"score_secret\" must be 16 printable ASCII characters");
  }
  // This check lets an empty secret pass, hence the separate one above for a secret the file
  // names.
  if (Status valid = checkSettings(s); !valid) return valid.failed();
  while (!s.publicUrl.empty() && s.publicUrl.back() == '/') s.publicUrl.pop_back();
  return s;
}

Result<std::string> makeScoreSecret() { return randomText(16, printableAscii()); }

Status completeScoreSecret(Settings& settings, const std::filesystem::path& dataDir) {
  // A secret already set wins. With a database string the secret stays empty here and the folder
  // is not touched.
  if (!settings.scoreSecret.empty() || !settings.database.empty()) return {};
  std::error_code ec;
  // The error code is not looked at: without the folder the secret cannot be stored, and the next
  // call reports that.
  std::filesystem::create_directories(dataDir, ec);
  const Result<std::string> secret = readOrCreateSecretFile(
      dataDir / kScoreSecretFile, [] { return makeScoreSecret(); });
  if (!secret) {
    return failure("cannot keep the score secret in the data folder: " + secret.error());
  }
  // A kept file may have been edited or cut short; it is refused, not replaced.
  if (!isValidScoreSecret(*secret)) {
    return failure("the score secret kept in the data folder is damaged");
  }
  settings.scoreSecret = *secret;
  return {};
}

Result<Settings> loadSettings(const std::optional<std::filesystem::path>& file,
                              const std::filesystem::path& dataDir,
                              const std::optional<std::string>& database) {
  Settings settings;
  if (file) {
    const auto text = readWholeFile(*file);
    if (!text) return failure("cannot read the settings file " + file->string());
    Result<Settings> parsed = parseSettings(*text);
    if (!parsed) return failure("settings file " + file->string() + ": " + parsed.error());
    settings = std::move(*parsed);
  }
  // Must come before completeScoreSecret, which looks at the database. An empty text counts as
  // given and puts the data back under the data folder.
  if (database) settings.database = *database;
  if (Status completed = completeScoreSecret(settings, dataDir); !completed) {
    return completed.failed();
  }
  return settings;
}

}  // namespace qv::server
