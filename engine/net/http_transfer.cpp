/*
 * Runs one HTTP request on a libcurl easy handle and turns the result into an AsyncEvent.
 * prepare() checks the request, then creates the handle and fills it from request_. While the
 * transfer runs, libcurl calls onWrite, and the bytes go either to request_.onData or into body_;
 * finish() then builds the reply from the handle and body_. The handle keeps raw pointers to this
 * object, its error buffer, its header list and the request body, so these must stay in place
 * until the handle is cleaned up.
 */
#include "engine/net/http_transfer.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/net/http_log.h"
#include "engine/net/http_request_check.h"

namespace qv {
namespace {

constexpr long kCollectedTimeoutMs = 30000;
constexpr long kMaxRedirects = 10;

// curl_easy_setopt is variadic and converts nothing, so callers must pass the exact type an option
// reads: 1L and not 1, curl_off_t for the _LARGE options. Taking Value by value also turns an
// array such as errorText_ into a pointer.
template <typename Value>
bool setOption(CURL* easy, CURLoption option, Value value) {
  return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // With both end iterators given, std::equal returns false for different lengths, so "Expect"
  // does not match "Expect-CT".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for a negative char, hence the casts.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool hasHeader(const HttpRequest& request, std::string_view name) {
  return std::any_of(request.headers.begin(), request.headers.end(),
                     [name](const auto& header) { return equalsIgnoringCase(header.first, name); });
}

// libcurl drops a header given as "Name:"; "Name;" sends it with an empty value.
std::string headerLine(const std::string& name, const std::string& value) {
  return value.empty() ? name + ";" : name + ": " + value;
}

}  // namespace

HttpTransfer::HttpTransfer(RequestId id, HttpRequest request)
    : id_(id), request_(std::move(request)) {}

HttpTransfer::~HttpTransfer() {
  // The handle goes first because it still points at the header list, which libcurl does not copy.
  // Freeing a null list does nothing.
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

bool HttpTransfer::prepare() {
  if (const auto problem = httpRequestProblem(request_)) {
    logHttp("request refused, " + *problem, request_.url);
    return false;
  }
  easy_ = curl_easy_init();
  // A failure here leaves easy_ set; the destructor releases it.
  if (easy_ == nullptr || !setOptions() || !setHeaders() || !setMethodAndBody()) {
    logHttp("cannot set up the transfer", request_.url);
    return false;
  }
  return true;
}

bool HttpTransfer::setOptions() {
  const bool streams = static_cast<bool>(request_.onData);
#if LIBCURL_VERSION_NUM >= 0x075700
  // Stopping a transfer whose name lookup is still running must not wait for the lookup.
  if (!setOption(easy_, CURLOPT_QUICK_EXIT, 1L)) return false;
#endif
  // The embedded server on this machine is never reached through a proxy from the
  // environment; an empty proxy turns it off for this transfer only.
  if (isLoopbackUrl(request_.url) && !setOption(easy_, CURLOPT_PROXY, "")) return false;
  // The chain stops at the first option libcurl rejects, and prepare() then fails. CURLOPT_PRIVATE
  // lets code that holds only the easy handle get back to this object.
  return setOption(easy_, CURLOPT_PRIVATE, static_cast<void*>(this)) &&
         setOption(easy_, CURLOPT_ERRORBUFFER, errorText_) &&
         setOption(easy_, CURLOPT_URL, request_.url.c_str()) &&
         setOption(easy_, CURLOPT_PROTOCOLS_STR, "http,https") &&
         setOption(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") &&
         setOption(easy_, CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L) &&
         setOption(easy_, CURLOPT_MAXREDIRS, kMaxRedirects) &&
         setOption(easy_, CURLOPT_SSL_VERIFYPEER, 1L) &&
         setOption(easy_, CURLOPT_SSL_VERIFYHOST, 2L) &&
         setOption(easy_, CURLOPT_NOSIGNAL, 1L) &&
         setOption(easy_, CURLOPT_CONNECTTIMEOUT_MS, request_.connectTimeoutMs) &&
         setOption(easy_, CURLOPT_TIMEOUT_MS, effectiveTimeoutMs()) &&
         setOption(easy_, CURLOPT_TCP_KEEPALIVE, streams ? 1L : 0L) &&
         setOption(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::onWrite) &&
         setOption(easy_, CURLOPT_WRITEDATA, static_cast<void*>(this));
}

bool HttpTransfer::setHeaders() {
  for (const auto& [name, value] : request_.headers) {
    if (!appendHeader(headerLine(name, value))) return false;
  }
  // libcurl would otherwise wait for "100 Continue" before sending a large body.
  if (!hasHeader(request_, "Expect") && !appendHeader("Expect:")) return false;
  // Set once the list is complete, since headers_ is null until the first append.
  return setOption(easy_, CURLOPT_HTTPHEADER, headers_);
}

bool HttpTransfer::appendHeader(const std::string& line) {
  // On failure curl_slist_append returns null and leaves the old list intact, so headers_ is
  // overwritten only on success; otherwise the list would leak.
  curl_slist* grown = curl_slist_append(headers_, line.c_str());
  if (grown == nullptr) return false;
  headers_ = grown;
  return true;
}

bool HttpTransfer::setMethodAndBody() {
  const std::string& method = request_.method;
  const bool sendsBody =
      !request_.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
  if (method == "HEAD" && !setOption(easy_, CURLOPT_NOBODY, 1L)) return false;
  // The explicit size lets the body hold NUL bytes and gives an empty POST a length of 0. libcurl
  // reads the bytes straight from request_.body without copying them.
  if (sendsBody &&
      !(setOption(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                  static_cast<curl_off_t>(request_.body.size())) &&
        setOption(easy_, CURLOPT_POSTFIELDS, request_.body.data()))) {
    return false;
  }
  // The options above already select a method, and only a different one needs an override. A PUT
  // is set up as "POST" and renamed "PUT"; a DELETE without a body is set up as "GET" and renamed;
  // a plain GET needs nothing.
  const char* sentByDefault = sendsBody ? "POST" : method == "HEAD" ? "HEAD" : "GET";
  return method == sentByDefault || setOption(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
}

long HttpTransfer::effectiveTimeoutMs() const {
  // A negative timeout means the default: none for a streamed reply (0 is no limit to libcurl),
  // 30000 ms for a collected one. An explicit 0 also means no limit.
  if (request_.timeoutMs >= 0) return request_.timeoutMs;
  return request_.onData ? 0L : kCollectedTimeoutMs;
}

std::size_t HttpTransfer::onWrite(char* data, std::size_t size, std::size_t count, void* self) {
  return static_cast<HttpTransfer*>(self)->write(std::string_view(data, size * count));
}

std::size_t HttpTransfer::write(std::string_view chunk) {
  // Streamed bytes are neither stored nor counted against maxBodyBytes, so finish() returns an
  // empty body for them.
  if (request_.onData) {
    request_.onData(chunk);
    return chunk.size();
  }
  // Compares with the room left, so no sum can overflow, and min keeps the subtraction from
  // wrapping. With a limit of 10 and 8 bytes held, a chunk of 2 fits and one of 3 is refused.
  if (chunk.size() > request_.maxBodyBytes - std::min(body_.size(), request_.maxBodyBytes)) {
    bodyTooLarge_ = true;
    return 0;  // anything but the chunk's size stops the transfer
  }
  body_.append(chunk);
  return chunk.size();
}

AsyncEvent HttpTransfer::finish(CURLcode result) {
  if (result != CURLE_OK) {
    // Stopping in write() reaches here as a plain libcurl write error; the flag tells the real
    // cause.
    if (bodyTooLarge_) {
      logHttp("reply body over " + std::to_string(request_.maxBodyBytes) + " bytes, dropped",
              request_.url);
    } else {
      logHttp(std::string("transfer failed, ") +
                  (errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(result)),
              request_.url);
    }
    return unanswered(AsyncStatus::Failed);
  }
  // Completed means that a whole reply arrived, whatever its status: a 404 ends up here too, with
  // httpStatus 404.
  AsyncEvent event = unanswered(AsyncStatus::Completed);
  long httpStatus = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &httpStatus);
  event.httpStatus = static_cast<int>(httpStatus);
  // The string belongs to the handle, so it is copied into the event. After redirects it is the
  // last URL; if it is unavailable, the requested URL stays.
  char* effectiveUrl = nullptr;
  if (curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effectiveUrl) == CURLE_OK &&
      effectiveUrl != nullptr) {
    event.url = effectiveUrl;
  }
  // Moves the collected body out, so finish() can give it only once.
  event.body = std::move(body_);
  return event;
}

AsyncEvent HttpTransfer::unanswered(AsyncStatus status) const {
  AsyncEvent event;
  event.kind = AsyncKind::Http;
  event.id = id_;
  event.status = status;
  event.url = request_.url;
  return event;
}

}  // namespace qv
