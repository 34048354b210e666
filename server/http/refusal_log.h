#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace qv::server {

// Turns refused connections into at most one log line per client per minute, so a client that
// keeps knocking cannot flood the log. Not thread-safe.
class RefusalLog {
 public:
  static constexpr double kPeriodSeconds = 60;

  // The line to log for refusing `key` at `nowSeconds` (a steady time), or nullopt while a line
  // for the same client was logged less than a minute ago; the line counts what it stood for.
  std::optional<std::string> note(const std::string& key, const std::string& reason,
                                  double nowSeconds);

 private:
  struct Entry {
    double loggedAt;
    std::uint64_t unlogged;
  };
  void forgetQuietClients(double nowSeconds);

  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace qv::server
