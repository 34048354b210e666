#include "engine/testing/test_loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace qv::testing {
namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int boundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

// A socket bound to 127.0.0.1 at a free port; -1 when none could be made.
int boundSocket() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(0);
  if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return fd;
  }
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace

// `port` is written only on success, so after -1 it keeps the caller's value.
int listenOnLoopback(int backlog, int* port) {
  const int fd = boundSocket();
  if (fd < 0) return -1;
  if (listen(fd, backlog) != 0) {
    close(fd);
    return -1;
  }
  *port = boundPort(fd);
  return fd;
}

int connectToLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const sockaddr_in address = loopback(port);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The port is bound just to learn a free number and is never listened on; 0 means that no number
// could be obtained.
int closedPort() {
  const int fd = boundSocket();
  if (fd < 0) return 0;
  const int port = boundPort(fd);
  close(fd);
  return port;
}

}  // namespace qv::testing
