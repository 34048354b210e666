#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::testing {

// A TCP relay on 127.0.0.1 (a free port) in front of a server on this machine, so that a
// test can cut the connections between a client and the server, or refuse new ones, as a
// failing network would.
class TcpRelay {
 public:
  explicit TcpRelay(int targetPort);
  ~TcpRelay();
  TcpRelay(const TcpRelay&) = delete;
  TcpRelay& operator=(const TcpRelay&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Cuts every connection open now; later ones are relayed as before.
  void cutAll();
  // Where later connections go.
  void setTarget(int port) { targetPort_ = port; }
  // While set, connections are closed as soon as they are accepted.
  void refuseNew(bool refuse) { refusing_ = refuse; }
  // Connections accepted and relayed so far.
  int relayed() const { return relayed_; }
  // Connections closed at once while refusing.
  int refused() const { return refused_; }

 private:
  struct Pair {
    int client;
    int server;
  };
  void acceptLoop();
  void relay(Pair pair);

  std::atomic<int> targetPort_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> refusing_{false};
  std::atomic<int> relayed_{0};
  std::atomic<int> refused_{0};
  std::mutex mutex_;
  std::vector<Pair> open_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace qv::testing
