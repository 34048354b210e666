#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") and for the ones in
// `alsoEncode` as %XX, so that a key or a value can never end a path segment or start another
// query field.
std::string percentEncode(std::string_view text, std::string_view alsoEncode = {});

// "name=value&name=value", names and values percent-encoded: a query or a form body.
std::string formEncode(const std::vector<std::pair<std::string_view, std::string_view>>& fields);

// `base` without the slashes it ends with.
std::string_view withoutTrailingSlashes(std::string_view base);

}  // namespace qv
