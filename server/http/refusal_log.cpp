/*
 * Decides per client key whether a refusal gets a log line or is only counted, keeping the time of
 * the last line and the count since then in one map.
 */
#include "server/http/refusal_log.h"

namespace qv::server {
namespace {

// Above this many remembered clients, the ones quiet for a period are dropped.
constexpr std::size_t kPruneAbove = 4096;

}  // namespace

std::optional<std::string> RefusalLog::note(const std::string& key, const std::string& reason,
                                            double nowSeconds) {
  auto it = entries_.find(key);
  // Suppressed refusals leave loggedAt alone, so a line at 1000 holds back a refusal at 1059.9 but
  // not one at 1060.
  if (it != entries_.end() && nowSeconds - it->second.loggedAt < kPeriodSeconds) {
    ++it->second.unlogged;
    return std::nullopt;
  }
  std::string line = key + ": connection refused, " + reason;
  if (it != entries_.end() && it->second.unlogged > 0) {
    line += " (" + std::to_string(it->second.unlogged) + " more since the last report)";
  }
  // A client dropped here loses its unlogged count; when none is quiet the map simply grows on.
  if (it == entries_.end() && entries_.size() >= kPruneAbove) forgetQuietClients(nowSeconds);
  entries_[key] = Entry{nowSeconds, 0};
  return line;
}

void RefusalLog::forgetQuietClients(double nowSeconds) {
  std::erase_if(entries_, [nowSeconds](const auto& entry) {
    return nowSeconds - entry.second.loggedAt >= kPeriodSeconds;
  });
}

}  // namespace qv::server
