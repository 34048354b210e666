/*
 * Checks a request before it is sent and takes addresses apart for logging and for spotting this
 * machine. httpRequestProblem() returns the first fault it finds, or nothing. urlForLog() and
 * isLoopbackUrl() both rely on authorityOf() to find the host behind any user name.
 */
#include "engine/net/http_request_check.h"

#include <algorithm>
#include <cctype>

namespace qv {
namespace {

bool isTokenChar(char c) {
  // Together with letters and digits, these are the characters HTTP allows in a token, the form of
  // methods and header names.
  static constexpr std::string_view kPunctuation = "!#$%&'*+-.^_`|~";
  return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
         kPunctuation.find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isSafeHeaderValue(std::string_view value) {
  // The length is given because the NUL would otherwise end the literal and go unchecked.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool hasWebScheme(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  const std::string scheme = lowerCase(url.substr(0, colon));
  return scheme == "http" || scheme == "https";
}

// Where the part between "scheme://" and the path lies, and where its host begins (after any
// "user:password@").
struct UrlAuthority {
  std::size_t start;
  std::size_t hostStart;
  std::size_t end;
};

UrlAuthority authorityOf(std::string_view url) {
  const auto schemeEnd = url.find("://");
  const std::size_t start = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  // Searches the authority only, so an '@' in the path does not count.
  const auto at = url.substr(start, end - start).rfind('@');
  return {start, at == std::string_view::npos ? start : start + at + 1, end};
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
  // The query goes first, so that nothing in it can be taken for part of the authority.
  url = url.substr(0, url.find_first_of("?#"));
  const UrlAuthority authority = authorityOf(url);
  return std::string(url.substr(0, authority.start)) +
         std::string(url.substr(authority.hostStart));
}

bool isLoopbackUrl(std::string_view url) {
  const UrlAuthority authority = authorityOf(url);
  const std::string_view hostAndPort =
      url.substr(authority.hostStart, authority.end - authority.hostStart);
  std::size_t hostEnd = hostAndPort.find(':');
  if (hostAndPort.starts_with('[')) {
    const auto bracket = hostAndPort.find(']');
    // Without a closing bracket the host becomes empty, which matches none of the names below.
    hostEnd = bracket == std::string_view::npos ? 0 : bracket + 1;
  }
  const std::string host = lowerCase(hostAndPort.substr(0, hostEnd));
  // Keeps out names such as 127.0.0.1.example.org, which only begin like an address.
  const bool numeric = host.find_first_not_of("0123456789.") == std::string::npos;
  return host == "localhost" || host == "[::1]" || (numeric && host.starts_with("127."));
}

}  // namespace qv
