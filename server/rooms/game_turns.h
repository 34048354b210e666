#pragma once

#include "server/core/json_text.h"

#include <string>
#include <vector>

namespace qv::server {

// From the seat of `holder` (or from before the first seat when it has none), the first seat
// forward, cyclically, whose player still has a key under "players"; `holder` when none has.
std::string nextTurn(const std::vector<std::string>& order, const Json& players,
                     const std::string& holder);

}  // namespace qv::server
