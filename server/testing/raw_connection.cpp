/*
 * Speaks HTTP over a bare socket so that tests control the exact bytes and the life of a
 * connection. The constructor connects or leaves fd_ at -1, which the other methods take as
 * closed. Received bytes gather in unread_, from which readReply cuts one reply at a time, so
 * several replies may arrive together. The free functions build requests and take replies apart.
 */
#include "server/testing/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace qv::server::testing {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in loopback(const std::string& address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return a;
}

// Waits for the socket to be readable until `deadline`; false on time-out.
bool waitReadable(int fd, Clock::time_point deadline) {
  // The cast drops fractions, so less than one millisecond left counts as timed out.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  pollfd p{fd, POLLIN, 0};
  // poll also reports a hang-up or an error, so a closed connection counts as readable and the
  // following recv tells which it was.
  return ::poll(&p, 1, static_cast<int>(left.count())) > 0;
}

}  // namespace

RawConnection::RawConnection(std::uint16_t port, const std::string& source) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // Port 0 lets the system pick a free source port; only the address is fixed.
  const sockaddr_in from = loopback(source, 0);
  const sockaddr_in to = loopback("127.0.0.1", port);
  // A stalled server must fail the test, not hang it.
  const timeval sendTimeout{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

RawConnection::RawConnection(RawConnection&& other) noexcept
    : fd_(other.fd_), unread_(std::move(other.unread_)) {
  // Without this both objects would close the same descriptor.
  other.fd_ = -1;
}

RawConnection::~RawConnection() { close(); }

// May be called again, as the destructor does after an explicit close.
void RawConnection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RawConnection::send(std::string_view bytes) {
  while (fd_ >= 0 && !bytes.empty()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a SIGPIPE that would end the test process.
    const auto n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return fd_ >= 0;
}

// On a time-out or a closed connection the result is empty, and a partial reply stays in unread_
// for the next call.
std::string RawConnection::readReply(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::size_t headerEnd = std::string::npos;
  std::size_t total = std::string::npos;
  char chunk[16384];
  while (fd_ >= 0) {
    if (headerEnd == std::string::npos) {
      headerEnd = unread_.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        std::string lower = unread_.substr(0, headerEnd);
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto at = lower.find("\r\ncontent-length:");
        // 17 is the length of "\r\ncontent-length:", and strtoul skips the blank after it. For
        // "HTTP/1.1 200 OK\r\nContent-Length: 5" headerEnd is 34, so total is 34 + 4 + 5 = 43.
        const std::size_t length =
            at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 17, nullptr, 10);
        total = headerEnd + 4 + length;
      }
    }
    if (total != std::string::npos && unread_.size() >= total) {
      std::string reply = unread_.substr(0, total);
      unread_.erase(0, total);
      return reply;
    }
    if (!waitReadable(fd_, deadline)) break;
    const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    unread_.append(chunk, static_cast<std::size_t>(n));
  }
  return "";
}

bool RawConnection::closedByServer(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  char chunk[16384];
  while (fd_ >= 0 && waitReadable(fd_, deadline)) {
    const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
    // 0 is an orderly close and a negative value a broken connection; both count as ended.
    if (n <= 0) return true;
  }
  return false;
}

std::string getRequest(const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string postRequest(const std::string& target, const std::string& body) {
  return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

int statusOf(const std::string& reply) {
  // "HTTP/1.1 " takes 9 characters and the code 3, so a shorter reply has no full code.
  if (reply.rfind("HTTP/1.1 ", 0) != 0 || reply.size() < 12) return 0;
  return std::atoi(reply.c_str() + 9);
}

std::string bodyOf(const std::string& reply) {
  const auto end = reply.find("\r\n\r\n");
  return end == std::string::npos ? "" : reply.substr(end + 4);
}

}  // namespace qv::server::testing
