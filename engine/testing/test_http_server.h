#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/testing/test_loopback.h"

namespace qv::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct ReceivedRequest {
  std::string method;
  std::string target;
  HeaderList headers;  // names in lower case
  std::string body;

  bool hasHeader(std::string_view name) const;
  std::string header(std::string_view name) const;  // "" when absent
};

// The server side of one accepted connection, as a handler writes to it.
class TestConnection {
 public:
  explicit TestConnection(int fd) : fd_(fd) {}
  // False once the peer has gone.
  bool send(std::string_view bytes);
  // A whole reply with its length; the connection closes after the handler.
  bool sendReply(int status, std::string_view body, const HeaderList& headers = {});
  // A reply head without a length: the body is whatever follows until the connection closes.
  bool sendOpenHead(int status);

 private:
  int fd_;
};

// A small HTTP/1.1 server on 127.0.0.1 (a free port), one thread per connection, one request
// per connection. Tests script the replies in the handler.
class TestHttpServer {
 public:
  using Handler = std::function<void(const ReceivedRequest&, TestConnection&)>;

  explicit TestHttpServer(Handler handler);
  ~TestHttpServer();  // handlers still running must be able to finish
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view target) const;

 private:
  void acceptLoop();
  void serve(int fd);
  void forget(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<int> openFds_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};


// Counts occurrences across threads; await() returns once the count is reached, or false
// after a generous time-out so that a broken test fails instead of hanging.
class Tally {
 public:
  void add();
  bool await(int atLeast = 1);
  int count();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

}  // namespace qv::testing
