// When the process runs out of descriptors, the listener sheds the waiting connection with its
// spare descriptor instead of leaving it queued, and serves again once descriptors are back.
#include "server/http/http_server.h"
#include "server/run_io.h"
#include "server/testing/raw_connection.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace qv::server::testing {
namespace {

class OkRouter final : public Router {
 public:
  std::size_t bodyLimitFor(std::string_view) const override { return 1024; }
  void dispatch(Request, std::shared_ptr<Exchange> exchange) override {
    exchange->reply(Response::text(200, "ok"));
  }
};

// Holds every free descriptor of the process but `left`.
class DescriptorHog {
 public:
  explicit DescriptorHog(int left) {
    for (;;) {
      const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      held_.push_back(fd);
    }
    for (int i = 0; i < left && !held_.empty(); ++i) {
      ::close(held_.back());
      held_.pop_back();
    }
  }
  ~DescriptorHog() { release(); }
  void release() {
    for (int fd : held_) ::close(fd);
    held_.clear();
  }
  bool holdsAny() const { return !held_.empty(); }

 private:
  std::vector<int> held_;
};

TEST(HttpServer, OutOfDescriptorsTheWaitingConnectionIsShedAndServingResumes) {
  boost::asio::io_context io;
  OkRouter router;
  HttpServer http(io, router);
  ASSERT_TRUE(http.listen("127.0.0.1", 0).ok());
  http.start();
  std::thread thread([&io] { runIo(io); });
  {
    // One descriptor left: the client's socket takes it, so the server's accept fails.
    DescriptorHog hog(1);
    ASSERT_TRUE(hog.holdsAny());
    RawConnection client(http.port());
    ASSERT_TRUE(client.connected());
    client.send(getRequest("/"));
    EXPECT_TRUE(client.closedByServer(std::chrono::seconds(5)))
        << "the connection was left waiting in the queue";
    client.close();
    hog.release();
    RawConnection later(http.port());
    later.send(getRequest("/"));
    EXPECT_EQ(bodyOf(later.readReply()), "ok");
  }
  http.stop();
  io.stop();
  thread.join();
}

}  // namespace
}  // namespace qv::server::testing
