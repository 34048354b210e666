/*
 * Writes a value for a libpq connection string, bare where possible and quoted otherwise.
 */
#include "server/testing/pg_conninfo.h"

#include <algorithm>

namespace qv::server::testing {

namespace {

bool needsQuotes(std::string_view value) {
  // Without '' libpq would skip the blank after "=" and take the next word as the value.
  return value.empty() || std::any_of(value.begin(), value.end(), [](char c) {
           return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
                  c == '\'' || c == '\\';
         });
}

}  // namespace

std::string conninfoValue(std::string_view value) {
  if (!needsQuotes(value)) return std::string(value);
  std::string quoted = "'";
  for (char c : value) {
    // For example, it's becomes 'it\'s'.
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '\'';
  return quoted;
}

}  // namespace qv::server::testing
