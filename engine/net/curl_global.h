#pragma once

namespace qv {

// libcurl's process-wide set-up, done once whichever client comes first; false (with a log
// line, once) when it failed.
bool curlReady();

}  // namespace qv
