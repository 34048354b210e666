#pragma once

#include <string_view>

namespace qv {

// One line on stderr, prefixed with the area that writes it ("net", "files" ...).
// Never pass a token or a secret.
void logLine(std::string_view area, std::string_view message);

}  // namespace qv
