#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// "image/png" or "image/jpeg" from a picture's first bytes; nullopt for anything else.
std::optional<std::string> pictureContentType(std::string_view bytes);

// "<base>/v0/b/<bucket>/o": where objects are uploaded (the name goes in the query).
std::string bucketAddress(std::string_view base, std::string_view bucket);
// "<base>/v0/b/<bucket>/o/<name, percent-encoded>": an object's metadata.
std::string objectAddress(std::string_view base, std::string_view bucket, std::string_view name);
// The address anyone can fetch the object's bytes from: its metadata address with
// "?alt=media&token=<the first of its downloadTokens>". nullopt when the metadata has none.
std::optional<std::string> downloadAddress(std::string_view base, std::string_view bucket,
                                           std::string_view name, const nlohmann::json& metadata);

}  // namespace qv
