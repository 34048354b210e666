/*
 * Accepts loopback connections on one thread and gives each its own thread, which reads a single
 * request, passes it to the test's handler and closes the socket. These threads and the destructor
 * share the stop flag and the list of open descriptors under one mutex. The destructor sets the
 * flag and shuts the sockets down, which unblocks threads waiting on them, and then joins the
 * threads. Handlers run without that mutex and may overlap, so state they share needs its own
 * locking.
 */
#include "engine/testing/test_http_server.h"

#include "engine/testing/test_loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>

namespace qv::testing {
namespace {

// Tested before each read, so the collected bytes can pass the limit by almost one 4096-byte
// buffer; a head whose blank line arrives in that last piece is still accepted.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr auto kTallyTimeout = std::chrono::seconds(20);

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Lines are split at '\n' alone, so a header value still ends in '\r', which is dropped here: " a
// b\r" becomes "a b".
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// Reads up to the blank line after the headers; `rest` keeps what came after it.
std::optional<std::string> readHead(int fd, std::string& rest) {
  std::string data;
  char buffer[4096];
  while (data.find("\r\n\r\n") == std::string::npos && data.size() < kMaxHeadBytes) {
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  const auto end = data.find("\r\n\r\n");
  if (end == std::string::npos) return std::nullopt;
  rest = data.substr(end + 4);
  return data.substr(0, end);
}

std::optional<ReceivedRequest> parseHead(const std::string& head) {
  std::istringstream lines(head);
  std::string line;
  ReceivedRequest request;
  std::string version;
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream(line) >> request.method >> request.target >> version;
  if (request.method.empty() || request.target.empty()) return std::nullopt;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    request.headers.emplace_back(lowerCase(line.substr(0, colon)),
                                 trimmed(std::string_view(line).substr(colon + 1)));
  }
  return request;
}

// `body` may already hold bytes that arrived with the head, and only the remainder is requested:
// with a length of 10 and 4 bytes present, the first recv asks for at most 6.
bool readBody(int fd, std::size_t length, std::string& body) {
  char buffer[16384];
  while (body.size() < length) {
    const ssize_t got = recv(fd, buffer, std::min(sizeof buffer, length - body.size()), 0);
    if (got <= 0) return false;
    body.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

std::optional<ReceivedRequest> readRequest(int fd) {
  std::string rest;
  const auto head = readHead(fd, rest);
  if (!head) return std::nullopt;
  auto request = parseHead(*head);
  if (!request) return std::nullopt;
  const std::string length = request->header("content-length");
  request->body = std::move(rest);
  // Without a Content-Length nothing more is read, so the body is just what arrived together with
  // the head.
  if (!length.empty() && !readBody(fd, std::stoul(length), request->body)) return std::nullopt;
  return request;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

std::string statusLine(int status) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
}

}  // namespace

bool ReceivedRequest::hasHeader(std::string_view name) const {
  const std::string wanted = lowerCase(std::string(name));
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return header.first == wanted; });
}

std::string ReceivedRequest::header(std::string_view name) const {
  const std::string wanted = lowerCase(std::string(name));
  for (const auto& [key, value] : headers) {
    if (key == wanted) return value;
  }
  return {};
}

bool TestConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // The kernel may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a vanished
    // peer into an error result instead of a SIGPIPE that would end the test process.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool TestConnection::sendReply(int status, std::string_view body, const HeaderList& headers) {
  std::string head = statusLine(status);
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  return send(head) && send(body);
}

bool TestConnection::sendOpenHead(int status) {
  return send(statusLine(status) + "Content-Type: text/event-stream\r\nConnection: close\r\n\r\n");
}

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = listenOnLoopback(16, &port_);
  if (listenFd_ < 0) {
    std::perror("test server: cannot listen on 127.0.0.1");
    return;
  }
  acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Shutdown, not close: the connection's own thread still uses the descriptor and closes it
    // itself. The lock is released before the joins because those threads need it in forget().
    for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
  }
  if (listenFd_ >= 0) shutdown(listenFd_, SHUT_RDWR);  // wakes accept()
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  if (listenFd_ >= 0) close(listenFd_);
}

std::string TestHttpServer::url(std::string_view target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

void TestHttpServer::acceptLoop() {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    std::lock_guard lock(mutex_);
    // The flag check and the registration below happen under one lock, so a connection is either
    // listed in time for the destructor to shut it down or closed here.
    if (fd < 0 || stopping_) {
      if (fd >= 0) close(fd);
      return;
    }
    openFds_.push_back(fd);
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

void TestHttpServer::serve(int fd) {
  if (const auto request = readRequest(fd)) {
    TestConnection connection(fd);
    handler_(*request, connection);
  }
  // Forgotten before it is closed: the system may reuse a closed number at once, and the
  // destructor could then shut down an unrelated descriptor.
  forget(fd);
  close(fd);
}

void TestHttpServer::forget(int fd) {
  std::lock_guard lock(mutex_);
  openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
}

void Tally::add() {
  {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  changed_.notify_all();
}

bool Tally::await(int atLeast) {
  std::unique_lock lock(mutex_);
  // The predicate is tested before waiting and after each wake-up, so earlier add() calls count
  // and spurious wake-ups do not.
  return changed_.wait_for(lock, kTallyTimeout, [&] { return count_ >= atLeast; });
}

int Tally::count() {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace qv::testing
