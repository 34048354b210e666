// What a client sends cannot stop the server: oversized trailers and faults in the handlers are
// answered with an error on that connection while every other connection goes on being served.
#include "server/http/http_server.h"
#include "server/run_io.h"
#include "server/testing/raw_connection.h"
#include "server/testing/server_fixture.h"

#include <boost/asio/post.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace qv::server::testing {
namespace {

// A chunked sign-up whose trailer is `trailer` (fields, each ending in CRLF).
std::string chunkedSignUp(const std::string& extraHeader, const std::string& trailer) {
  // The JSON is split in the middle of a key, so it is valid only if the server joins the chunks.
  // They are 14 and 12 bytes long, sent as "e" and "c".
  const std::string first = R"({"returnSecure)", second = R"(Token":true})";
  auto hex = [](std::size_t n) {
    char b[16];
    std::snprintf(b, sizeof b, "%zx", n);
    return std::string(b);
  };
  // The "0" line is the last chunk. The trailer follows it, and the final empty line ends the
  // message even when the trailer is empty.
  return "POST /auth/v1/accounts:signUp?key=test HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n" +
         extraHeader + "\r\n" + hex(first.size()) + "\r\n" + first + "\r\n" +
         hex(second.size()) + "\r\n" + second + "\r\n0\r\n" + trailer + "\r\n";
}

// Takes name + value + 4 bytes on the wire, the same sum the session uses when it applies the
// limit.
std::string field(const std::string& name, std::size_t valueBytes) {
  return name + ": " + std::string(valueBytes, 'a') + "\r\n";
}

class HttpSessionTest : public ServerFixture {};

TEST_F(HttpSessionTest, TrailersKeepTheHeaderLimitAndTheServerGoesOn) {
  struct Case {
    const char* name;
    std::string extraHeader;
    std::string trailer;
    int status;
  };
  // The cases reach the 431 by different ways. A 64 KiB trailer overfills the read buffer before
  // the parser takes it. In the last case 12 KiB and 6 KiB each pass alone, and only the sum of
  // over 18 KiB, checked once the message is complete, exceeds the 16 KiB limit.
  const Case cases[] = {
      {"a small trailer", "", "X-Checksum: 1234\r\n", 200},
      {"one field of 64 KiB", "", field("X-Pad", 64 * 1024), 431},
      {"one field of 1 MiB", "", field("X-Pad", 1024 * 1024), 431},
      {"many small fields", "", [] {
         // Each field takes at least 4 + 20 + 4 = 28 bytes, so 2000 of them come to 56000 or more
         // although no single one is large.
         std::string t;
         for (int i = 0; i < 2000; ++i) t += field("X-F" + std::to_string(i), 20);
         return t;
       }(), 431},
      {"header and trailer past the limit together", field("X-Head", 12 * 1024),
       field("X-Tail", 6 * 1024), 431},
  };
  // A kept-alive connection opened before: it must be served after each case.
  RawConnection bystander(server_->port(), "127.0.0.7");
  for (const auto& c : cases) {
    RawConnection client(server_->port());
    ASSERT_TRUE(client.connected()) << c.name;
    client.send(chunkedSignUp(c.extraHeader, c.trailer));
    const std::string reply = client.readReply();
    EXPECT_EQ(statusOf(reply), c.status) << c.name << ": " << reply.substr(0, 200);
    if (c.status == 200) {
      EXPECT_NE(bodyOf(reply).find("idToken"), std::string::npos) << c.name;
    } else {
      // A refusal also ends the connection, as what follows in the input can no longer be relied
      // on to start a request.
      EXPECT_TRUE(client.closedByServer(std::chrono::seconds(5))) << c.name;
    }

    RawConnection next(server_->port());
    next.send(getRequest("/healthz"));
    EXPECT_EQ(bodyOf(next.readReply()), "ok") << "after " << c.name;
    // Sends again on the same socket each time, so it fails if a refusal elsewhere closed this
    // connection or stopped the server.
    ASSERT_TRUE(bystander.send(getRequest("/healthz"))) << c.name;
    EXPECT_EQ(bodyOf(bystander.readReply()), "ok") << "the bystander after " << c.name;
  }
}

TEST_F(HttpSessionTest, AChunkLineThatNeverEndsIsRefused) {
  RawConnection client(server_->port());
  // The chunk size line has no CRLF, so the parser cannot take it and the bytes pile up until the
  // read buffer is full. The 1 MiB sent stays below the linger's 8 MiB, which lets the client read
  // the refusal.
  client.send("POST /auth/v1/accounts:signUp?key=test HTTP/1.1\r\nHost: 127.0.0.1\r\n"
              "Transfer-Encoding: chunked\r\n\r\n5;ext=" +
              std::string(1024 * 1024, 'x'));
  EXPECT_EQ(statusOf(client.readReply()), 431);
  RawConnection next(server_->port());
  next.send(getRequest("/healthz"));
  EXPECT_EQ(bodyOf(next.readReply()), "ok");
}

// A router whose handlers fail in the ways a service can, chosen by the path.
class FaultyRouter final : public Router {
 public:
  explicit FaultyRouter(boost::asio::io_context& io) : io_(io) {}
  std::size_t bodyLimitFor(std::string_view) const override { return 1024; }
  void dispatch(Request request, std::shared_ptr<Exchange> exchange) override {
    // Thrown inside the session's call to the router, where it is caught and turned into a 500.
    if (request.path == "/throws") throw std::runtime_error("handler fault");
    // Here the session's catch has long been left. The 500 comes from the exchange, destroyed
    // unanswered along with the posted handler.
    if (request.path == "/throws-later") {
      // As a database completion would: later, on another handler, holding the exchange.
      boost::asio::post(io_, [exchange] { throw std::runtime_error("completion fault"); });
      return;
    }
    // No exception at all: the exchange is released without a reply, and its destructor answers
    // 500.
    if (request.path == "/forgets") return;
    exchange->reply(Response::text(200, "fine"));
  }

 private:
  boost::asio::io_context& io_;
};

class FaultyHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(http_.listen("127.0.0.1", 0).ok());
    http_.start();
    // Started last, so the socket is bound and accepting before the loop runs, and a failed
    // listen() leaves no thread behind.
    thread_ = std::thread([this] { runIo(io_); });
  }
  void TearDown() override {
    http_.stop();
    io_.stop();
    // The loop must be stopped first or join() would not return; destroying a thread that is still
    // joinable would end the process.
    thread_.join();
  }
  // Opens a new connection for every call, so one request's fault cannot spoil the next through a
  // shared socket.
  std::string get(const std::string& target) {
    RawConnection c(http_.port());
    c.send(getRequest(target));
    return c.readReply();
  }

  // Declared before the router and the server, which keep references to it, so that it is built
  // first and destroyed last.
  boost::asio::io_context io_;
  FaultyRouter router_{io_};
  HttpServer http_{io_, router_};
  std::thread thread_;
};

TEST_F(FaultyHandlers, EachFaultIsA500AndServingGoesOn) {
  for (const char* path : {"/throws", "/throws-later", "/forgets"}) {
    EXPECT_EQ(statusOf(get(path)), 500) << path;
    EXPECT_EQ(bodyOf(get("/fine")), "fine") << "after " << path;
  }
}

TEST_F(FaultyHandlers, AKeptAliveConnectionOutlivesAFaultElsewhere) {
  RawConnection kept(http_.port());
  kept.send(getRequest("/fine"));
  ASSERT_EQ(bodyOf(kept.readReply()), "fine");
  // The fault strikes on the io_context that also serves the kept connection, so this shows that
  // the loop itself survives.
  EXPECT_EQ(statusOf(get("/throws-later")), 500);
  kept.send(getRequest("/fine"));
  EXPECT_EQ(bodyOf(kept.readReply()), "fine");
}

}  // namespace
}  // namespace qv::server::testing
