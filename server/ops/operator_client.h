#pragma once

#include "server/ops/operator_wire.h"

#include <chrono>
#include <filesystem>

namespace qv::server {

// Sends `request` over the running server's operator socket `file` and waits at most `timeout`
// for its reply: the command's value, or why there is none (the server's refusal, no server
// answering, or a server that stopped before it answered).
Result<Json> askRunningServer(const std::filesystem::path& file, const OperatorRequest& request,
                              std::chrono::milliseconds timeout);

}  // namespace qv::server
