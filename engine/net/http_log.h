#pragma once

#include <string_view>

namespace qv {

// One line on the error stream: "http: <message>: <address without secrets>".
void logHttp(std::string_view message, std::string_view url);

}  // namespace qv
