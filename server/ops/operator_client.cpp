/*
 * Carries one operator command to the running server over a Unix socket: connect, send the request
 * line, read up to the first newline, parse the reply. Each step returns its failure as text, and
 * the first failure ends the call. The deadline is fixed at the start, so time spent connecting
 * and sending is taken from the wait for the reply.
 */
#include "server/ops/operator_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv::server {
namespace {

using Clock = std::chrono::steady_clock;

// Closes the descriptor however the call ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    // A failed socket call leaves -1 here, and there is nothing to close.
    if (fd >= 0) ::close(fd);
  }
};

int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Clamped to 0, since poll takes a negative timeout as no limit at all.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

Status connectTo(int fd, const std::filesystem::path& file) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path exactly as long as sun_path is refused too, which keeps room for the ending zero that
  // the zeroed address supplies.
  if (file.native().size() >= sizeof address.sun_path) {
    return failure("the path " + file.string() + " is too long for a socket");
  }
  std::memcpy(address.sun_path, file.c_str(), file.native().size());
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return failure("the server holding the data folder does not answer on " + file.string() +
                   " (" + std::strerror(errno) + ")");
  }
  return {};
}

Status sendAll(int fd, std::string_view text) {
  while (!text.empty()) {
    // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE could end the
    // process.
    const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return failure("the server stopped before it took the request");
    // send may take only part of the text; the loop goes on with the rest.
    text.remove_prefix(static_cast<std::size_t>(sent));
  }
  return {};
}

// The reply line without its newline.
Result<std::string> receiveLine(int fd, Clock::time_point deadline) {
  std::string line;
  char chunk[4096];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    // The time left is worked out anew each round, so a reply that trickles in cannot stretch the
    // wait.
    const int polled = ::poll(&ready, 1, millisecondsLeft(deadline));
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) return failure("the server did not answer in time");
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    // 0 means the server closed the connection. The request had already gone out, so its effect is
    // unknown here.
    if (got <= 0) {
      return failure("the server stopped before it answered; the command may or may not have "
                     "taken effect");
    }
    line.append(chunk, static_cast<std::size_t>(got));
    if (const auto end = line.find('\n'); end != std::string::npos) return line.substr(0, end);
    if (line.size() > kMaxOperatorReplyBytes) return failure("the server's reply is too large");
  }
}

}  // namespace

Result<Json> askRunningServer(const std::filesystem::path& file, const OperatorRequest& request,
                              std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  const Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (socket.fd < 0) return failure(std::string("cannot make a socket: ") + std::strerror(errno));
  if (Status connected = connectTo(socket.fd, file); !connected) return connected.failed();
  if (Status sent = sendAll(socket.fd, operatorRequestLine(request)); !sent) return sent.failed();
  Result<std::string> line = receiveLine(socket.fd, deadline);
  if (!line) return line.failed();
  return parseOperatorReply(*line);
}

}  // namespace qv::server
