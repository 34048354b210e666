/*
 * Offers two HTTP clients on libcurl: a blocking request that returns the whole reply, and an
 * event stream read by a thread of its own. In the stream curl's callbacks run on that thread,
 * collect bytes in buffer_, and move finished events to events_, where next() takes them. mutex_
 * guards what both threads use, and changed_ wakes waiting callers on new data or the end. close()
 * ends the transfer from outside and joins the thread.
 */
#include "server/testing/test_client.h"

#include <curl/curl.h>
#include <sys/socket.h>

namespace qv::server::testing {
namespace {

std::size_t appendBody(char* data, std::size_t size, std::size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  // curl aborts the transfer when a callback returns less than it was given.
  return size * n;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The static is built once even when threads race here. Calling this before a handle is made keeps
// curl_easy_init from doing the global set-up itself.
void ensureCurl() { static CurlGlobal global; }

// curl copies the strings but not the list, so the caller frees it, and only after the transfer.
curl_slist* headerList(const std::vector<std::string>& headers) {
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  return list;
}

}  // namespace

// Text that is no JSON gives a discarded value instead of an exception.
Json HttpResult::json() const { return Json::parse(body, nullptr, false); }

// When no reply comes, status keeps its initial value; the body may still hold what arrived before
// the failure.
HttpResult httpRequest(const std::string& method, const std::string& url, const std::string& body,
                       const std::vector<std::string>& headers) {
  ensureCurl();
  HttpResult result;
  CURL* curl = curl_easy_init();
  curl_slist* list = headerList(headers);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (method != "GET" && method != "DELETE") {
    // curl keeps only the pointer, so `body` must live until the transfer ends. The explicit size
    // allows zero bytes and an empty body.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // Keeps curl from using signals for time-outs, which would not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    // The text belongs to the handle and is gone after curl_easy_cleanup, hence the copy.
    if (type) result.contentType = type;
  }
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return result;
}

EventStream::EventStream(const std::string& url) {
  ensureCurl();
  // `url` is captured by value because the thread may outlive the caller's string; `this` is valid
  // as the destructor joins.
  thread_ = std::thread([this, url] {
    CURL* curl = curl_easy_init();
    curl_slist* list = headerList({"Accept: text/event-stream"});
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &EventStream::onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &EventStream::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Called once the socket exists but before it connects. It gives close() a descriptor to shut
    // down, and if close() came earlier, closing_ stops the transfer here, so the join cannot wait
    // for an endless stream.
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION,
                     +[](void* self, curl_socket_t fd, curlsocktype) -> int {
                       auto* s = static_cast<EventStream*>(self);
                       std::lock_guard lock(s->mutex_);
                       s->socket_ = fd;
                       return s->closing_ ? CURL_SOCKOPT_ERROR : CURL_SOCKOPT_OK;
                     });
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
    curl_easy_perform(curl);
    {
      // From here close() has no socket to shut down.
      std::lock_guard lock(mutex_);
      socket_ = -1;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    std::lock_guard lock(mutex_);
    // The status seen by onHeader wins; this fills it in when none was taken there.
    if (status_ == 0) status_ = status;
    // Also set after a failed connection, so waiting callers wake instead of using up their
    // time-out.
    ended_ = true;
    changed_.notify_all();
  });
}

EventStream::~EventStream() { close(); }

// The lock is released before the join, because the thread needs the mutex to finish; holding it
// would block both. A second call finds nothing to join.
void EventStream::close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    // Ending the connection from here makes the blocked transfer return at once.
    if (socket_ >= 0 && !ended_) ::shutdown(socket_, SHUT_RDWR);
  }
  if (thread_.joinable()) thread_.join();
}

std::size_t EventStream::onHeader(char* data, std::size_t size, std::size_t n, void* self) {
  auto* s = static_cast<EventStream*>(self);
  const std::string line(data, size * n);
  std::lock_guard lock(s->mutex_);
  // curl passes one header line per call, the status line first: in "HTTP/1.1 200 OK" the code
  // stands at 9 to 11.
  if (line.rfind("HTTP/", 0) == 0 && line.size() > 12) s->status_ = std::stol(line.substr(9, 3));
  const std::string key = "content-type:";
  // Used only to match the name; the value is cut from `line` and keeps its case.
  std::string lower = line;
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind(key, 0) == 0) {
    auto value = line.substr(key.size());
    while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    s->contentType_ = value;
  }
  return size * n;
}

// A chunk may end in the middle of an event or hold several, so it is appended first and parse()
// takes out what is complete.
std::size_t EventStream::onData(char* data, std::size_t size, std::size_t n, void* self) {
  auto* s = static_cast<EventStream*>(self);
  std::lock_guard lock(s->mutex_);
  s->buffer_.append(data, size * n);
  s->parse();
  s->changed_.notify_all();
  return size * n;
}

// The caller holds mutex_. An event ends at an empty line: "event: put\ndata: 1\n\n" gives name
// "put" and data 1, and text after the last empty line waits in buffer_.
void EventStream::parse() {
  for (;;) {
    const auto end = buffer_.find("\n\n");
    if (end == std::string::npos) return;
    const std::string block = buffer_.substr(0, end);
    buffer_.erase(0, end + 2);
    SseEvent e;
    std::size_t at = 0;
    while (at <= block.size()) {
      const auto nl = block.find('\n', at);
      const std::string line = block.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
      if (line.rfind("event: ", 0) == 0) e.name = line.substr(7);
      // Of several data lines the last one counts; they are not joined.
      if (line.rfind("data: ", 0) == 0) e.data = Json::parse(line.substr(6), nullptr, false);
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    events_.push_back(std::move(e));
  }
}

std::optional<SseEvent> EventStream::next(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [this] { return !events_.empty() || ended_; });
  // Events queued before the end are still handed out afterwards. An empty result means a time-out
  // or an ended stream, which ended() tells apart.
  if (events_.empty()) return std::nullopt;
  SseEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

bool EventStream::ended(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Gives the flag's state when the wait is over, so a time of zero just asks.
  return changed_.wait_for(lock, timeout, [this] { return ended_; });
}

long EventStream::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::string EventStream::contentType() const {
  std::lock_guard lock(mutex_);
  return contentType_;
}

}  // namespace qv::server::testing
