#pragma once

namespace qv::game {
// The name shown in the window title and the log.
const char* productName();
}  // namespace qv::game
