#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::server {

// "image/png" or "image/jpeg" when the bytes start like one; nullopt for anything else.
std::optional<std::string> imageContentType(std::string_view bytes);

}  // namespace qv::server
