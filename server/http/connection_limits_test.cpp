// One client cannot take every connection: connections are capped per address, idle kept-alive
// connections are closed, and clients from elsewhere are served meanwhile.
#include "server/testing/raw_connection.h"
#include "server/testing/server_fixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace qv::server::testing {
namespace {

using namespace std::chrono_literals;

class ConnectionLimitsTest : public ServerFixture {
 protected:
  // Waits until a request from `source` is served again, for at most five seconds.
  bool servedFrom(const std::string& source) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      RawConnection c(server_->port(), source);
      c.send(getRequest("/healthz"));
      if (bodyOf(c.readReply()) == "ok") return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
};

TEST_F(ConnectionLimitsTest, ThreeHundredIdleConnectionsFromOneAddressLockNobodyOut) {
  std::vector<RawConnection> hog;
  for (int i = 0; i < 300; ++i) {
    hog.emplace_back(server_->port(), "127.0.0.1");
    ASSERT_TRUE(hog.back().connected()) << i;
  }
  // A further connection from the same address is refused; connections are taken in order, so
  // once it is, all 300 have been counted.
  RawConnection more(server_->port(), "127.0.0.1");
  more.send(getRequest("/healthz"));
  const std::string refusal = more.readReply();
  EXPECT_NE(bodyOf(refusal), "ok");
  if (!refusal.empty()) {
    EXPECT_EQ(statusOf(refusal), 503) << refusal;
  }

  RawConnection healthz(server_->port(), "127.0.0.2");
  healthz.send(getRequest("/healthz"));
  EXPECT_EQ(bodyOf(healthz.readReply()), "ok");
  RawConnection signUp(server_->port(), "127.0.0.3");
  signUp.send(postRequest("/auth/v1/accounts:signUp?key=test", R"({"returnSecureToken":true})"));
  EXPECT_EQ(statusOf(signUp.readReply()), 200);

  int closed = 0;
  for (auto& c : hog) closed += c.closedByServer(10ms) ? 1 : 0;
  EXPECT_EQ(closed, 300 - 256) << "the default cap is 256 per address";

  // Slots come back when the hog lets go.
  for (std::size_t i = 0; i < 20; ++i) hog[i].close();
  EXPECT_TRUE(servedFrom("127.0.0.1"));
}

class ShortIdleTimeout : public ConnectionLimitsTest {
 protected:
  void SetUp() override {
    settings_.idleTimeoutSeconds = 1;
    settings_.maxConnectionsPerAddress = 20;
    ConnectionLimitsTest::SetUp();
  }
};

TEST_F(ShortIdleTimeout, IdleConnectionsCloseAndFreeTheirSlots) {
  RawConnection served(server_->port(), "127.0.0.4");
  served.send(getRequest("/healthz"));
  ASSERT_EQ(bodyOf(served.readReply()), "ok");
  std::vector<RawConnection> silent;
  for (int i = 0; i < 19; ++i) silent.emplace_back(server_->port(), "127.0.0.4");

  EXPECT_TRUE(served.closedByServer(10s)) << "a kept-alive connection with no next request";
  int closed = 0;
  for (auto& c : silent) closed += c.closedByServer(10s) ? 1 : 0;
  EXPECT_EQ(closed, 19) << "connections that never sent a request";
  EXPECT_TRUE(servedFrom("127.0.0.4"));
}

TEST_F(ShortIdleTimeout, EventStreamsAreNotIdle) {
  const TestUser user = signUp();
  EventStream stream(dbUrl("main", "Users/" + user.uid, user.idToken));
  ASSERT_TRUE(stream.next()) << "the first put";
  std::this_thread::sleep_for(2500ms);
  ASSERT_EQ(db("PUT", "main", "Users/" + user.uid + "/name", user.idToken, R"("Ana")").status, 200);
  const auto event = stream.next();
  ASSERT_TRUE(event) << "the stream outlived the idle timeout";
  EXPECT_EQ(event->data.value("data", Json()), "Ana");
}

}  // namespace
}  // namespace qv::server::testing
