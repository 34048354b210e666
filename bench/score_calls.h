#pragma once
// Score-service calls as the client signs them.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace qv::bench {

inline constexpr std::int64_t kBenchAppId = 63476765;

// Wall-clock milliseconds since 1970 (UTC), the server's own clock.
std::int64_t wallClockMs();

// `body` with a fresh "uuid" of time `utcMs` (unique per `serial`) and its "hash" under `secret`.
nlohmann::json signScoreCall(nlohmann::json body, std::int64_t utcMs, std::int64_t serial,
                             const std::string& secret);

}  // namespace qv::bench
