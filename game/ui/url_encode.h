#pragma once

#include <string>
#include <string_view>

namespace qv::game {

// Percent-encodes the bytes of a text for the database client's queries: letters, digits and
// ! ' ( ) * - . _ stay; every other byte becomes %XX (upper-case hex). A UTF-8 character is
// thus written as the codes of its bytes.
std::string url_encode(std::string_view text);

}  // namespace qv::game
