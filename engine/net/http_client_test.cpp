/*
 * Runs a real HttpClient against a test server and checks what comes back for methods, headers,
 * bodies, redirects, limits, time-outs, cancelling, streams and shutdown. The fixture's handle()
 * answers by target, and some targets block on a Tally until the test releases them, so a test
 * knows how far the server has got before it acts. Replies come in on the HTTP thread, wait in
 * FrameLoop's inbox and are taken by tick() on the test's own thread. ChunkLog and ReplyLog lock
 * in the same way for onData and onReply. Tests that must rule out a surplus reply tick a few more
 * frames before they count.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/test_http_server.h"

namespace qv {
namespace {

using testing::HeaderList;
using testing::ReceivedRequest;
using testing::Tally;
using testing::TestConnection;
using testing::TestHttpServer;

// Limits each wait in runUntil(). It is shorter than the 30 s default of a collected request, so a
// stalled transfer tends to show as a missing reply rather than a Failed one.
constexpr auto kPatience = std::chrono::seconds(20);

// Table rows print as their name in test listings.
template <typename Case>
  requires requires(const Case& row) { row.name; }
void PrintTo(const Case& row, std::ostream* out) {
  *out << row.name;
}

// Everything but method and address keeps its HttpRequest default, so a test sets only the fields
// it is about.
HttpRequest requestFor(std::string url, std::string method = "GET") {
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  return request;
}

// Stands in for a game's frame loop: the sink may be called on any thread, the loop takes
// the replies at the start of each frame, as a game does.
class FrameLoop {
 public:
  // The returned function points back to this loop, so the loop must outlive any client that holds
  // it.
  AsyncSink sink() {
    return [this](AsyncEvent event) {
      std::lock_guard lock(mutex_);
      // Sticky: one post from the loop's own thread is enough, and later posts from the HTTP
      // thread do not clear it. TearDown() reads it.
      postedOnLoopThread_ = postedOnLoopThread_ || std::this_thread::get_id() == loopThread_;
      inbox_.push_back(std::move(event));
    };
  }

  // Stamps the waiting events with the current frame, then moves on to the next. An event posted
  // during the sleep that ends frame 3 is therefore taken as frame 4.
  void tick() {
    {
      std::lock_guard lock(mutex_);
      for (AsyncEvent& event : inbox_) received_.push_back({frame_, std::move(event)});
      inbox_.clear();
    }
    // Outside the lock, so that the HTTP thread can post while this thread sleeps.
    ++frame_;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void tick(int frames) {
    for (int i = 0; i < frames; ++i) tick();
  }

  // Keeps ticking until `done` holds; false after a generous time-out.
  template <typename Done>
  bool runUntil(Done done) {
    // The steady clock does not jump when the system time is set, so the wait keeps its length.
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    // The condition is tested before the clock, so one that came true in the last tick still
    // counts. It runs without mutex_ held and may take other locks.
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      tick();
    }
    return true;
  }

  // Ticks until the reply to `id` has arrived; nullopt after the time-out.
  std::optional<AsyncEvent> replyTo(RequestId id) {
    // The reply is looked up again after the wait and returned as a copy, because a later tick()
    // may grow received_ and move its elements.
    if (!runUntil([&] { return find(id) != nullptr; })) return std::nullopt;
    return find(id)->event;
  }

  // The frame is the one in which the loop took the event, not the one in which it was posted.
  struct Received {
    int frame;
    AsyncEvent event;
  };
  const std::vector<Received>& received() const { return received_; }
  int frame() const { return frame_; }
  bool postedOnLoopThread() {
    std::lock_guard lock(mutex_);
    return postedOnLoopThread_;
  }

 private:
  const Received* find(RequestId id) const {
    // The first match wins. A second reply with the same id would not show here, so tests check
    // received().size() for that.
    for (const Received& received : received_) {
      if (received.event.id == id) return &received;
    }
    return nullptr;
  }

  // Guards inbox_ and postedOnLoopThread_, which the posting thread writes. received_ and frame_
  // are used by the loop's thread alone and need no lock.
  std::mutex mutex_;
  std::vector<AsyncEvent> inbox_;
  bool postedOnLoopThread_ = false;
  // The thread that constructs the loop counts as the loop's thread, so build it on the thread
  // that ticks.
  const std::thread::id loopThread_ = std::this_thread::get_id();
  std::vector<Received> received_;
  int frame_ = 0;
};

// The stream's chunks as the HTTP thread hands them over.
class ChunkLog {
 public:
  std::function<void(std::string_view)> collector() {
    return [this](std::string_view chunk) {
      std::lock_guard lock(mutex_);
      // Appending copies the bytes, so the log does not depend on the chunk's memory after the
      // call.
      text_.append(chunk);
    };
  }
  // Returns a copy made under the lock, as the HTTP thread may append again right after.
  std::string text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

// Turns the request as the server saw it into JSON, so a test can check in the reply what was
// really sent.
std::string echoOf(const ReceivedRequest& request) {
  nlohmann::json headers = nlohmann::json::object();
  // A name that occurs twice keeps its last value.
  for (const auto& [name, value] : request.headers) headers[name] = value;
  return nlohmann::json{{"method", request.method},
                        {"target", request.target},
                        {"headers", headers},
                        {"body", request.body}}
      .dump();
}

// Gives each test its own server, loop, id counter and client. The tallies carry the signals
// between the test and the server's handlers: some say how far a handler has got, the release ones
// let it go on.
class HttpClientTest : public ::testing::Test {
 protected:
  // This body runs before the members are destroyed. It also covers a test that left early through
  // a failed ASSERT and never released its handlers.
  ~HttpClientTest() override {
    // Held handlers must finish before the server can stop.
    releaseSlow.add();
    releaseStream.add();
    releaseHeld.add();
  }

  // Checks after each test that no event was posted from the thread that runs the loop, which is
  // also the one calling request() and cancel().
  void TearDown() override { EXPECT_FALSE(loop.postedOnLoopThread()); }

  void handle(const ReceivedRequest& request, TestConnection& connection) {
    const std::string& target = request.target;
    if (target == "/echo") {
      connection.sendReply(200, echoOf(request), {{"Content-Type", "application/json"}});
    } else if (target == "/redirect") {
      connection.sendReply(302, "", {{"Location", "/echo"}});
    } else if (target == "/big") {
      connection.sendReply(200, std::string(1000, 'x'));
    } else if (target == "/slow") {
      const std::string firstHalf = "first half;", secondHalf = "second half";
      // The length announces both halves, 11 + 11 = 22 bytes, so the client can tell that the body
      // is not whole after the first 11.
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: " +
                      std::to_string(firstHalf.size() + secondHalf.size()) + "\r\n\r\n");
      connection.send(firstHalf);
      slowFirstHalfSent.add();
      // If the release does not come, the handler returns with half the body unsent and the
      // transfer ends short of its length.
      if (releaseSlow.await()) connection.send(secondHalf);
    } else if (target == "/stream") {
      serveStream(connection);
    } else if (target == "/stream-end") {
      connection.sendOpenHead(200);
      for (const char* part : {"data: 1\n\n", "data: 2\n\n", "data: 3\n\n"}) {
        connection.send(part);
      }
    } else if (target.rfind("/held", 0) == 0) {
      // Counted before the wait, so a test that has seen the arrival knows that its request is in
      // flight and unanswered. The target matches by prefix, which lets a query such as ?who=mine
      // tell requests apart.
      heldArrived.add();
      if (releaseHeld.await()) connection.sendReply(200, target);
    } else {
      connection.sendReply(404, "no such page");
    }
  }

  // Two chunks, then keep-alives until the client goes away.
  void serveStream(TestConnection& connection) {
    connection.sendOpenHead(200);
    connection.send("event: put\n");
    // The counts are totals, not steps: the first add() lets the data line out, the second starts
    // the keep-alives.
    if (!releaseStream.await(1)) return;
    connection.send("data: {}\n\n");
    if (!releaseStream.await(2)) return;
    // 4000 rounds of 5 ms make at least 20 s, after which the handler ends even if the client
    // never leaves.
    for (int attempt = 0; attempt < 4000; ++attempt) {
      // A write can still succeed just after the peer has closed, so the loop goes on until one
      // fails.
      if (!connection.send(": keep-alive\n")) {
        streamPeerGone.add();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Members are destroyed in reverse order, and this order relies on it: the client stops first,
  // while the loop behind its sink still exists, then the server goes, and last the tallies its
  // handlers use.
  Tally slowFirstHalfSent, releaseSlow, releaseStream, streamPeerGone, heldArrived, releaseHeld;
  TestHttpServer server{[this](const ReceivedRequest& request, TestConnection& connection) {
    handle(request, connection);
  }};
  FrameLoop loop;
  RequestIds ids;
  HttpClient client{loop.sink(), ids};
};

// The name becomes part of the test's name, where GoogleTest accepts letters and digits but no
// spaces or dashes.
struct MethodCase {
  const char* name;
  const char* method;
  std::string body;
};

class HttpClientMethodTest : public HttpClientTest,
                             public ::testing::WithParamInterface<MethodCase> {};

TEST_P(HttpClientMethodTest, SendsMethodHeadersAndBodyAndReturnsTheReply) {
  HttpRequest request = requestFor(server.url("/echo"), GetParam().method);
  // libcurl reads a header line with nothing after the colon as an order to drop that header, so
  // the empty value is checked separately.
  request.headers = {{"X-Echo", "hello there"}, {"X-Empty", ""}};
  request.body = GetParam().body;

  const RequestId id = client.request(request);
  const auto reply = loop.replyTo(id);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->kind, AsyncKind::Http);
  EXPECT_EQ(reply->status, AsyncStatus::Completed);
  EXPECT_EQ(reply->httpStatus, 200);
  EXPECT_EQ(reply->url, request.url);
  const auto echo = nlohmann::json::parse(reply->body);
  EXPECT_EQ(echo["method"], GetParam().method);
  EXPECT_EQ(echo["target"], "/echo");
  EXPECT_EQ(echo["body"], GetParam().body);
  EXPECT_EQ(echo["headers"]["x-echo"], "hello there");
  EXPECT_EQ(echo["headers"]["x-empty"], "");
  // libcurl adds "Expect: 100-continue" to large uploads by itself. The 2 MiB PostLarge row is big
  // enough to bring that out, and its echo still fits the 16 MiB body limit.
  EXPECT_FALSE(echo["headers"].contains("expect")) << "a large body must not wait for 100";
}

INSTANTIATE_TEST_SUITE_P(
    Methods, HttpClientMethodTest,
    ::testing::Values(MethodCase{"Get", "GET", ""},
                      MethodCase{"PostJson", "POST", R"({"token":"t"})"},
                      MethodCase{"PostEmpty", "POST", ""},
                      MethodCase{"PostLarge", "POST", std::string(2 << 20, 'p')},
                      MethodCase{"Put", "PUT", "put body"},
                      MethodCase{"Patch", "PATCH", R"({"a":1})"},
                      MethodCase{"Delete", "DELETE", ""}),
    [](const auto& named) { return std::string(named.param.name); });

// Compares only the order of the ids, so it does not matter where the counter starts. The id taken
// in between must fall between the two requests.
TEST_F(HttpClientTest, RequestIdsAreFreshAndComeFromTheSharedCounter) {
  const RequestId first = client.request(requestFor(server.url("/echo")));
  const RequestId other = ids.next();  // another service taking the next id
  const RequestId second = client.request(requestFor(server.url("/echo")));

  EXPECT_LT(first, other);
  EXPECT_LT(other, second);
  EXPECT_TRUE(loop.replyTo(first));
  EXPECT_TRUE(loop.replyTo(second));
}

// An HTTP error is still a whole reply: the status is Completed and the caller reads the 404 from
// httpStatus.
TEST_F(HttpClientTest, MissingPageCompletesWithItsStatus) {
  const RequestId id = client.request(requestFor(server.url("/nothing-here")));
  const auto reply = loop.replyTo(id);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Completed);
  EXPECT_EQ(reply->httpStatus, 404);
  EXPECT_EQ(reply->body, "no such page");
}

// With nothing listening on the port there is no HTTP status to report, so it stays 0, while id
// and address still tell which request failed.
TEST_F(HttpClientTest, RefusedConnectionFailsWithoutAReply) {
  const std::string url = "http://127.0.0.1:" + std::to_string(testing::closedPort()) + "/x";
  const RequestId id = client.request(requestFor(url));
  const auto reply = loop.replyTo(id);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Failed);
  EXPECT_EQ(reply->httpStatus, 0);
  EXPECT_EQ(reply->body, "");
  EXPECT_EQ(reply->url, url);
}

TEST_F(HttpClientTest, ThisMachineIsReachedWithoutTheEnvironmentsProxy) {
  // Set while the HTTP thread is idle, and undone once the reply is in, so that libcurl's
  // reading of the environment never races with the change.
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(testing::closedPort());
  // libcurl takes the proxy for http addresses from the lower-case name. If the client used it,
  // the request would go to a port where nobody listens and fail.
  setenv("http_proxy", deadProxy.c_str(), 1);
  const auto reply = loop.replyTo(client.request(requestFor(server.url("/echo"))));
  // Comes before the ASSERT, which would otherwise leave the function with the variable still set
  // for later tests.
  unsetenv("http_proxy");

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Completed);
  EXPECT_EQ(reply->httpStatus, 200);
}

TEST_F(HttpClientTest, SlowBodyArrivesWhileTheFrameLoopKeepsRunning) {
  // The reply cannot finish before this thread releases it, so request() has returned
  // without waiting for it; had it waited, the server would have given up (Failed).
  const RequestId id = client.request(requestFor(server.url("/slow")));
  const int requestFrame = loop.frame();
  ASSERT_TRUE(slowFirstHalfSent.await());
  // Nothing has ticked yet, so these are frames 0 to 4 and the reply can be taken in frame 5 at
  // the earliest.
  loop.tick(5);
  EXPECT_TRUE(loop.received().empty()) << "no reply before the body is whole";

  releaseSlow.add();
  const auto reply = loop.replyTo(id);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Completed);
  EXPECT_EQ(reply->body, "first half;second half");
  EXPECT_GE(loop.received().front().frame, requestFrame + 5) << "taken in a later frame";
}

TEST_F(HttpClientTest, CancelledRequestRepliesCancelled) {
  const RequestId id = client.request(requestFor(server.url("/held")));
  // Without this wait the cancel could hit a request that has not reached the server, which is a
  // different case.
  ASSERT_TRUE(heldArrived.await());
  client.cancel(id);
  // The server now tries to send its 200 reply, which must not appear after or instead of the
  // Cancelled one.
  releaseHeld.add();
  const auto reply = loop.replyTo(id);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Cancelled);
  EXPECT_EQ(reply->body, "");
  // Gives a surplus reply a few frames to turn up before the count.
  loop.tick(5);
  EXPECT_EQ(loop.received().size(), 1u) << "one reply per request";
}

// Replies handed to a request's own handler, as the database and sign-in clients take them.
class ReplyLog {
 public:
  // The function points back to this log, so the log must still exist whenever a reply is handed
  // over.
  std::function<void(AsyncEvent)> handler() {
    return [this](AsyncEvent reply) {
      std::lock_guard lock(mutex_);
      replies_.push_back(std::move(reply));
    };
  }
  std::vector<AsyncEvent> replies() {
    std::lock_guard lock(mutex_);
    return replies_;
  }

 private:
  std::mutex mutex_;
  std::vector<AsyncEvent> replies_;
};

// The second request has no handler of its own and shows that the sink still works, so the single
// event there is not just a sink that stays silent.
TEST_F(HttpClientTest, OwnReplyHandlerTakesTheReplyInsteadOfTheSink) {
  ReplyLog own;
  HttpRequest request = requestFor(server.url("/echo"));
  request.onReply = own.handler();
  const RequestId id = client.request(request);
  const RequestId other = client.request(requestFor(server.url("/echo")));

  ASSERT_TRUE(loop.replyTo(other));
  // replyTo() cannot be used for this request, since its reply does not pass through the loop's
  // inbox.
  ASSERT_TRUE(loop.runUntil([&] { return own.replies().size() == 1; }));
  loop.tick(5);
  EXPECT_EQ(own.replies()[0].id, id);
  EXPECT_EQ(own.replies()[0].httpStatus, 200);
  EXPECT_EQ(loop.received().size(), 1u) << "only the other request reaches the sink";
}

TEST_F(HttpClientTest, OwnReplyHandlerHearsTheCancellation) {
  ReplyLog own;
  HttpRequest request = requestFor(server.url("/held"));
  request.onReply = own.handler();
  const RequestId id = client.request(request);
  ASSERT_TRUE(heldArrived.await());
  client.cancel(id);
  releaseHeld.add();

  ASSERT_TRUE(loop.runUntil([&] { return !own.replies().empty(); }));
  loop.tick(5);
  EXPECT_EQ(own.replies().size(), 1u);
  EXPECT_EQ(own.replies()[0].status, AsyncStatus::Cancelled);
  EXPECT_TRUE(loop.received().empty());
}

// Walks the stream through its steps: each release lets the server send one more piece, and the
// test waits for that piece before it goes on.
TEST_F(HttpClientTest, StreamDeliversChunksAsTheyArriveUntilCancelled) {
  ChunkLog chunks;
  HttpRequest request = requestFor(server.url("/stream"));
  request.headers = {{"Accept", "text/event-stream"}};
  request.onData = chunks.collector();

  const RequestId id = client.request(request);
  // Compares the text gathered so far, not the single chunks, because the network may split or
  // join the server's writes. The line is only half an event, so chunks must pass through without
  // waiting for the blank line that ends it.
  ASSERT_TRUE(loop.runUntil([&] { return chunks.text() == "event: put\n"; }));
  releaseStream.add();
  ASSERT_TRUE(loop.runUntil([&] { return chunks.text() == "event: put\ndata: {}\n\n"; }));
  EXPECT_TRUE(loop.received().empty()) << "a running stream has no reply yet";

  client.cancel(id);
  // Taken after cancel() has returned, so a chunk that still came in later would make the text
  // longer than this copy.
  const std::string atCancel = chunks.text();
  releaseStream.add();  // the server now writes until the connection is gone
  ASSERT_TRUE(streamPeerGone.await()) << "cancel() must close the connection";
  const auto reply = loop.replyTo(id);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Cancelled);
  EXPECT_EQ(chunks.text(), atCancel) << "no chunk after cancel()";
}

// The pieces reach onData in order, and the reply that ends the stream has the status but an empty
// body.
TEST_F(HttpClientTest, FinishedStreamCompletesWithoutCollectingTheBody) {
  ChunkLog chunks;
  HttpRequest request = requestFor(server.url("/stream-end"));
  request.onData = chunks.collector();

  const auto reply = loop.replyTo(client.request(request));

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Completed);
  EXPECT_EQ(reply->httpStatus, 200);
  EXPECT_EQ(reply->body, "");
  EXPECT_EQ(chunks.text(), "data: 1\n\ndata: 2\n\ndata: 3\n\n");
}

// Streams have no time-out by default, so both kinds are tried to show that a given one holds for
// them too.
struct TimeoutCase {
  const char* name;
  bool streams;
};

class HttpClientTimeoutTest : public HttpClientTest,
                              public ::testing::WithParamInterface<TimeoutCase> {};

// The handler stays blocked until the fixture's destructor releases it, so only the 200 ms limit
// can end the request. Nothing has been sent by then, hence HTTP status 0.
TEST_P(HttpClientTimeoutTest, GivenTimeoutFailsAHeldRequest) {
  ChunkLog chunks;
  HttpRequest request = requestFor(server.url("/held"));
  request.timeoutMs = 200;
  if (GetParam().streams) request.onData = chunks.collector();

  const auto reply = loop.replyTo(client.request(request));

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Failed);
  EXPECT_EQ(reply->httpStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HttpClientTimeoutTest,
                         ::testing::Values(TimeoutCase{"Collected", false},
                                           TimeoutCase{"Stream", true}),
                         [](const auto& named) { return std::string(named.param.name); });

struct RedirectCase {
  const char* name;
  bool follow;
  int httpStatus;
  const char* finalTarget;
};

class HttpClientRedirectTest : public HttpClientTest,
                               public ::testing::WithParamInterface<RedirectCase> {};

// The reply's address is the one that gave the final answer: /redirect with its 302 when not
// followed, /echo with 200 when followed.
TEST_P(HttpClientRedirectTest, FollowsRedirectsOnlyWhenAsked) {
  HttpRequest request = requestFor(server.url("/redirect"));
  request.followRedirects = GetParam().follow;

  const auto reply = loop.replyTo(client.request(request));

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Completed);
  EXPECT_EQ(reply->httpStatus, GetParam().httpStatus);
  EXPECT_EQ(reply->url, server.url(GetParam().finalTarget));
}

INSTANTIATE_TEST_SUITE_P(Options, HttpClientRedirectTest,
                         ::testing::Values(RedirectCase{"ByDefaultNot", false, 302, "/redirect"},
                                           RedirectCase{"WhenAsked", true, 200, "/echo"}),
                         [](const auto& named) { return std::string(named.param.name); });

struct BodyLimitCase {
  const char* name;
  std::size_t limit;
  AsyncStatus status;
};

class HttpClientBodyLimitTest : public HttpClientTest,
                                public ::testing::WithParamInterface<BodyLimitCase> {};

// The limit itself is still allowed: 1000 bytes pass a limit of 1000 and fail one of 999. On
// failure the part already received is dropped, so the body is empty.
TEST_P(HttpClientBodyLimitTest, BodyOverTheLimitFails) {
  HttpRequest request = requestFor(server.url("/big"));  // 1000 bytes
  request.maxBodyBytes = GetParam().limit;

  const auto reply = loop.replyTo(client.request(request));

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, GetParam().status);
  EXPECT_EQ(reply->body.size(), GetParam().status == AsyncStatus::Completed ? 1000u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Limits, HttpClientBodyLimitTest,
                         ::testing::Values(BodyLimitCase{"Exact", 1000, AsyncStatus::Completed},
                                           BodyLimitCase{"OneOver", 999, AsyncStatus::Failed}),
                         [](const auto& named) { return std::string(named.param.name); });

struct UnsendableCase {
  const char* name;
  std::string method;
  std::string url;  // a target on the test server when it starts with '/'
  HeaderList headers;
};

class HttpClientUnsendableTest : public HttpClientTest,
                                 public ::testing::WithParamInterface<UnsendableCase> {};

// Even a request that is refused gets its id and a Failed reply through the sink, so callers have
// one path for failures.
TEST_P(HttpClientUnsendableTest, UnsendableRequestFailsLaterWithoutReachingTheServer) {
  const UnsendableCase& unsendable = GetParam();
  // front() needs a non-empty address, so each row must give one.
  HttpRequest request = requestFor(
      unsendable.url.front() == '/' ? server.url(unsendable.url) : unsendable.url,
      unsendable.method);
  request.headers = unsendable.headers;

  const auto reply = loop.replyTo(client.request(request));

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Failed);
  // Rows that aim at /held would be counted here if their request got through.
  EXPECT_EQ(heldArrived.count(), 0);
}

// The line break row would turn one header into two, X-A and X-B, if its value were sent as it
// stands.
INSTANTIATE_TEST_SUITE_P(
    Requests, HttpClientUnsendableTest,
    ::testing::Values(UnsendableCase{"FileAddress", "GET", "file:///etc/hostname", {}},
                      UnsendableCase{"MethodWithSpace", "GET /x", "/held", {}},
                      UnsendableCase{"HeaderValueWithLineBreak", "GET", "/held",
                                     {{"X-A", "1\r\nX-B: 2"}}},
                      UnsendableCase{"HeaderNameWithColon", "GET", "/held", {{"X-A: 1", "2"}}}),
    [](const auto& named) { return std::string(named.param.name); });

// Both counters are new, so the two ids are equal. Cancelling one must not touch the request with
// the same id in the other client.
TEST_F(HttpClientTest, TwoClientsKeepTheirOwnRequests) {
  FrameLoop otherLoop;
  RequestIds otherIds;
  HttpClient other(otherLoop.sink(), otherIds);

  const RequestId mine = client.request(requestFor(server.url("/held?who=mine")));
  const RequestId theirs = other.request(requestFor(server.url("/held?who=theirs")));
  ASSERT_EQ(mine, theirs) << "each game counts its own ids";
  // Both requests must be at the server before the cancel, or the other one would not be at risk.
  ASSERT_TRUE(heldArrived.await(2));

  client.cancel(mine);
  ASSERT_TRUE(loop.replyTo(mine));
  releaseHeld.add();
  const auto reply = otherLoop.replyTo(theirs);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, AsyncStatus::Completed);
  EXPECT_EQ(reply->body, "/held?who=theirs");
  loop.tick(5);
  ASSERT_EQ(loop.received().size(), 1u);
  EXPECT_EQ(loop.received().front().event.status, AsyncStatus::Cancelled);
  EXPECT_EQ(otherLoop.received().size(), 1u);
}

// Leaves one collected request and one stream open, each known to be under way, and then destroys
// their client.
TEST_F(HttpClientTest, DestructionWithPendingTransfersReturnsAndPostsNothing) {
  FrameLoop ownLoop;
  RequestIds ownIds;
  auto doomed = std::make_unique<HttpClient>(ownLoop.sink(), ownIds);
  ChunkLog chunks;
  HttpRequest stream = requestFor(server.url("/stream"));
  stream.onData = chunks.collector();
  doomed->request(requestFor(server.url("/held")));
  doomed->request(stream);
  ASSERT_TRUE(heldArrived.await());
  ASSERT_TRUE(ownLoop.runUntil([&] { return !chunks.text().empty(); }));

  Tally destroyed;
  // The destructor runs on a thread of its own so that this one can notice when it does not
  // return.
  std::thread destroyer([&] {
    doomed.reset();
    destroyed.add();
  });
  if (!destroyed.await()) {
    // The stuck thread still refers to this test's objects: stop here rather than hang.
    std::fprintf(stderr, "HttpClient's destructor did not return\n");
    // Ends the process without running destructors, as those would wait for the stuck thread's
    // objects or terminate on the unjoined thread.
    std::_Exit(1);
  }
  destroyer.join();

  // The handlers may answer now, but the client is gone, so the loop must stay empty.
  releaseHeld.add();
  releaseStream.add();
  ownLoop.tick(5);
  EXPECT_TRUE(ownLoop.received().empty());
}

}  // namespace
}  // namespace qv
