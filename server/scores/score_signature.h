#pragma once

#include "server/store/durable_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv::server {

// The time of a score uuid in UTC milliseconds. A uuid is the time in UTC+4 as 14 digits
// (year, month, day, hour, minute, second), "-", then 32 characters of a-z, "ñ" and 0-9.
std::optional<std::int64_t> scoreUuidTimeMs(std::string_view uuid);

// MD5(uuid + secret) as 32 lower-case hexadecimal digits equals `hash`.
bool scoreHashMatches(std::string_view uuid, std::string_view secret, std::string_view hash);

enum class SignatureVerdict { Valid, BadHash, OutOfWindow, Replayed };

// Checks signatures and remembers the uuids it has accepted (durably), so none is used twice.
class ScoreSignatures {
 public:
  static constexpr std::int64_t kWindowMs = 10 * 60 * 1000;

  ScoreSignatures(DurableWriter& writer, std::string secret)
      : writer_(writer), secret_(std::move(secret)) {}

  static Status createSchema(SqlDatabase& db);
  Status load(SqlDatabase& db);

  // A valid uuid is remembered at once.
  SignatureVerdict check(const std::string& uuid, const std::string& hash, std::int64_t nowMs);
  // Forgets uuids too old to pass the window again.
  // A uuid another instance on the shared database accepted ("score_uuid" record).
  void applyRemote(const Json& record);
  void prune(std::int64_t nowMs);

 private:
  DurableWriter& writer_;
  std::string secret_;
  std::unordered_map<std::string, std::int64_t> seen_;  // uuid -> its time
};

}  // namespace qv::server
