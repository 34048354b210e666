#pragma once

#include <string>

namespace qv {

// "linux", "windows", "macos", "android", "ios" or "browser".
std::string platformName();

// Opens an http(s) address in the user's browser, without a shell; false when the address
// is not acceptable or no opener could be started.
bool openAddress(const std::string& url);

}  // namespace qv
