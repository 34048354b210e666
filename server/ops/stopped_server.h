#pragma once

#include "server/ops/operator_wire.h"

#include <filesystem>

namespace qv::server {

// Runs `request` on the data of a stopped server with the same commands the running server
// uses: loads the database and the score board from the data folder, runs it, and commits what
// it wrote before returning. The caller holds the data folder's lock throughout, so no server starts
// under it.
Result<Json> runOnStoppedServer(const std::filesystem::path& dataDir,
                                const OperatorRequest& request);

}  // namespace qv::server
