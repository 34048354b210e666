#pragma once

#include <string>

namespace qv {

// "linux", "windows", "macos", "android", "ios" or "browser".
std::string platformName();

// Opens an http(s) address in the user's browser, without a shell; false when the address
// is not acceptable or no opener could be started.
bool openAddress(const std::string& url);

// Whether openAddress would accept the address: http:// or https:// with a host, only the
// characters an address may hold (UTF-8 allowed), no controls or spaces.
bool isOpenableAddress(const std::string& url);
// openAddress with another opener program, looked up on PATH as xdg-open is.
bool openAddressWith(const std::string& url, const std::string& opener);

}  // namespace qv
