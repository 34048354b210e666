#include "engine/net/http_request_check.h"

#include <algorithm>
#include <cctype>

namespace qv {
namespace {

bool isTokenChar(char c) {
  static constexpr std::string_view kPunctuation = "!#$%&'*+-.^_`|~";
  return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
         kPunctuation.find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isSafeHeaderValue(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool hasWebScheme(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

}  // namespace

std::optional<std::string> httpRequestProblem(const HttpRequest& request) {
  if (!isToken(request.method)) return "bad method";
  if (!hasWebScheme(request.url)) return "not an http or https address";
  for (const auto& [name, value] : request.headers) {
    if (!isToken(name)) return "bad header name";
    if (!isSafeHeaderValue(value)) return "bad value for header " + name;
  }
  return std::nullopt;
}

std::string urlForLog(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const auto schemeEnd = url.find("://");
  const auto hostStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  const auto pathStart = std::min(url.find('/', hostStart), url.size());
  const auto at = url.substr(0, pathStart).rfind('@');
  if (at == std::string_view::npos || at < hostStart) return std::string(url);
  return std::string(url.substr(0, hostStart)) + std::string(url.substr(at + 1));
}

}  // namespace qv
