/*
 * Pairs each accepted client socket with a new connection to the target port and copies bytes both
 * ways on a thread per pair. The open pairs are listed under a mutex so that another thread can
 * cut them, while the flags and counters are atomics. A pair's descriptors are closed by its own
 * relay thread; cutting only shuts them down.
 */
#include "engine/testing/test_tcp_relay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "engine/testing/test_loopback.h"

namespace qv::testing {
namespace {

// Bounds how long an idle loop sleeps before it looks at `stopping_` again.
constexpr int kPollMs = 50;

// Copies what is waiting on `from` to `to`; false once either side is done.
bool copyOnce(int from, int to) {
  std::array<char, 16384> buffer;
  const ssize_t got = ::recv(from, buffer.data(), buffer.size(), 0);
  if (got <= 0) return false;
  for (ssize_t sent = 0; sent < got;) {
    const auto left = static_cast<std::size_t>(got - sent);
    const ssize_t n = ::send(to, buffer.data() + sent, left, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

}  // namespace

TcpRelay::TcpRelay(int targetPort) : targetPort_(targetPort) {
  listenFd_ = listenOnLoopback(64, &port_);
  if (listenFd_ < 0) return;
  acceptor_ = std::thread([this] { acceptLoop(); });
}

TcpRelay::~TcpRelay() {
  stopping_ = true;
  // With the acceptor gone no pair can be added, so cutAll() reaches every one left and the thread
  // list is stable for the joins.
  if (acceptor_.joinable()) acceptor_.join();
  cutAll();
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
    const int server = refusing_ ? -1 : connectToLoopback(targetPort_);
    if (server < 0) {
      // Counts a target that cannot be reached as well as deliberate refusals.
      ++refused_;
      ::close(client);
      continue;
    }
    ++relayed_;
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
    if (ends[0].revents != 0) going = copyOnce(pair.client, pair.server);
    if (going && ends[1].revents != 0) going = copyOnce(pair.server, pair.client);
  }
  // Unlisting and closing share one lock, so cutAll() never shuts down a number the system has
  // already given to another socket.
  std::lock_guard lock(mutex_);
  std::erase_if(open_, [&](const Pair& p) { return p.client == pair.client; });
  ::close(pair.client);
  ::close(pair.server);
}

}  // namespace qv::testing
