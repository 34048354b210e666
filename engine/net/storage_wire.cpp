/*
 * Recognises PNG and JPEG pictures by their leading bytes and builds the storage service's URLs.
 * The three address functions build on one another, from bucket to object to download link, so the
 * encoding rules stay the same in all of them.
 */
#include "engine/net/storage_wire.h"

#include "engine/net/url_text.h"

namespace qv {

std::optional<std::string> pictureContentType(std::string_view bytes) {
  static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
  static constexpr std::string_view kJpeg = "\xFF\xD8\xFF";
  // A signature alone is no picture.
  if (bytes.size() > kPng.size() && bytes.starts_with(kPng)) return "image/png";
  if (bytes.size() > kJpeg.size() && bytes.starts_with(kJpeg)) return "image/jpeg";
  return std::nullopt;
}

std::string bucketAddress(std::string_view base, std::string_view bucket) {
  return std::string(withoutTrailingSlashes(base)) + "/v0/b/" + percentEncode(bucket) + "/o";
}

std::string objectAddress(std::string_view base, std::string_view bucket, std::string_view name) {
  // The name's own slashes are encoded too, so "pics/a.png" stays one path segment,
  // "pics%2Fa.png".
  return bucketAddress(base, bucket) + "/" + percentEncode(name);
}

std::optional<std::string> downloadAddress(std::string_view base, std::string_view bucket,
                                           std::string_view name, const nlohmann::json& metadata) {
  if (!metadata.is_object()) return std::nullopt;
  const auto tokens = metadata.find("downloadTokens");
  if (tokens == metadata.end() || !tokens->is_string()) return std::nullopt;
  const std::string& list = tokens->get_ref<const std::string&>();
  // With "t-1,t-2" this takes "t-1"; without a comma, find() gives npos and the whole text is
  // taken. A list that starts with a comma yields no address.
  const std::string first = list.substr(0, list.find(','));
  if (first.empty()) return std::nullopt;
  return objectAddress(base, bucket, name) + "?alt=media&token=" + percentEncode(first);
}

}  // namespace qv
