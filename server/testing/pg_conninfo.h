#pragma once

#include <string>
#include <string_view>

namespace qv::server::testing {

// `value` as it may stand after "keyword=" in a libpq keyword/value connection string: as it is
// when it needs no quotes, else in single quotes with quotes and backslashes escaped.
std::string conninfoValue(std::string_view value);

}  // namespace qv::server::testing
