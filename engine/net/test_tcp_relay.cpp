/*
 * Forwards TCP connections from a loopback port to a target port, and lets a test refuse or cut
 * them. One thread accepts clients, and each accepted pair of sockets gets a thread that copies
 * bytes both ways. The open pairs are shared under the mutex; the relaying thread alone closes its
 * sockets, while cutAll() only shuts them down.
 */
#include "engine/net/test_tcp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace qv::testing {
namespace {

// Loops wake at least this often to look at `stopping_`.
constexpr int kPollMs = 50;

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const sockaddr_in address = loopback(port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Copies what is waiting on `from` to `to`; false once either side is done.
bool copyOnce(int from, int to) {
  // send() may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
  // turns a write to a closed peer into an error instead of a SIGPIPE that would end the process.
  std::array<char, 16384> buffer;
  const ssize_t got = ::recv(from, buffer.data(), buffer.size(), 0);
  if (got <= 0) return false;
  for (ssize_t sent = 0; sent < got;) {
    const ssize_t n = ::send(to, buffer.data() + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

}  // namespace

TcpRelay::TcpRelay(int targetPort) : targetPort_(targetPort) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // Port 0 lets the system pick a free port, which getsockname() then reads back.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

TcpRelay::~TcpRelay() {
  stopping_ = true;
  // The acceptor goes first, so that no new pair or thread can appear while the rest are cut and
  // joined.
  if (acceptor_.joinable()) acceptor_.join();
  cutAll();
  // The mutex must not be held here, because each relay thread takes it on its way out.
  for (std::thread& thread : threads_) thread.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

void TcpRelay::cutAll() {
  std::lock_guard lock(mutex_);
  for (const Pair& pair : open_) {
    ::shutdown(pair.client, SHUT_RDWR);
    ::shutdown(pair.server, SHUT_RDWR);
  }
}

void TcpRelay::acceptLoop() {
  while (!stopping_) {
    pollfd waiting{listenFd_, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMs) <= 0) continue;
    const int client = ::accept(listenFd_, nullptr, nullptr);
    if (client < 0) continue;
    // A refused client has already been accepted, so it sees its connection open and then close. A
    // target that cannot be reached is counted the same way.
    const int server = refusing_ ? -1 : connectTo(targetPort_);
    if (server < 0) {
      ++refused_;
      ::close(client);
      continue;
    }
    ++relayed_;
    // The pair is listed before its thread can remove it, since relay() needs this mutex to do so.
    std::lock_guard lock(mutex_);
    open_.push_back({client, server});
    threads_.emplace_back([this, pair = Pair{client, server}] { relay(pair); });
  }
}

void TcpRelay::relay(Pair pair) {
  std::array<pollfd, 2> ends{pollfd{pair.client, POLLIN, 0}, pollfd{pair.server, POLLIN, 0}};
  bool going = true;
  while (going && !stopping_) {
    if (::poll(ends.data(), ends.size(), kPollMs) <= 0) continue;
    // Any event counts, hang-ups and errors included: recv() then reports the end and the loop
    // stops.
    if (ends[0].revents != 0) going = copyOnce(pair.client, pair.server);
    if (going && ends[1].revents != 0) going = copyOnce(pair.server, pair.client);
  }
  // Removing the pair and closing its sockets under one lock keeps cutAll() from shutting down a
  // descriptor number that has since been reused.
  std::lock_guard lock(mutex_);
  std::erase_if(open_, [&](const Pair& p) { return p.client == pair.client; });
  ::close(pair.client);
  ::close(pair.server);
}

}  // namespace qv::testing
