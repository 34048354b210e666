#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::server::testing {

// A plain TCP connection to a server on loopback, for requests written by hand and for
// connections that are only held open. Every loopback address reaches the server, so a source
// such as 127.0.0.2 stands for a client on another machine.
class RawConnection {
 public:
  explicit RawConnection(std::uint16_t port, const std::string& source = "127.0.0.1");
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept;
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  RawConnection& operator=(RawConnection&&) = delete;

  bool connected() const { return fd_ >= 0; }
  // Sends all of `bytes`; false when the server stopped taking them.
  bool send(std::string_view bytes);
  // One whole reply: the header and a body of its Content-Length; empty when none came.
  std::string readReply(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // True when the server ends the connection within `timeout`; data it sent first is dropped.
  bool closedByServer(std::chrono::milliseconds timeout);
  void close();

 private:
  int fd_ = -1;
  std::string unread_;
};

// A GET of `target` on a kept-alive connection.
std::string getRequest(const std::string& target);
// A POST of a JSON `body` to `target`.
std::string postRequest(const std::string& target, const std::string& body);
// The status code of a reply's first line; 0 when there is none.
int statusOf(const std::string& reply);
// The body of a reply (after its header).
std::string bodyOf(const std::string& reply);

}  // namespace qv::server::testing
