// The room service's call convention against a scripted HTTP peer: what a call sends, and which
// replies count as its success.

#include "game/online/firebase_functions_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game.h"
#include "engine/net/json_reader.h"
#include "engine/testing/online_test_support.h"
#include "engine/testing/scratch_folder.h"
#include "engine/testing/test_http_server.h"
#include "game/online/onlinerooms_token_listener.h"

namespace qv::game {
namespace {

using nlohmann::json;

// A peer that answers every function call with the HTTP status its name ends in
// ("status_404" answers 404) and keeps what it was sent; sign-in calls get 503.
class FunctionsCallTest : public ::testing::Test {
 protected:
  // The initialisers depend on one another: options() reads the folder's path and the peer's
  // address, and the scope needs the finished game. The log and the token listener are created in
  // the body, once the game is current.
  FunctionsCallTest()
      : peer_([this](const qv::testing::ReceivedRequest& request, qv::testing::TestConnection& out) {
          {
            // Both this handler and functionCalls() touch received_, so each takes the lock; the
            // inner block releases it before the reply is sent.
            std::lock_guard lock(mutex_);
            received_.push_back(request);
          }
          // The status follows the seven characters of "status_": "/functions/status_404" leaves
          // "404", which becomes the number 404.
          const auto at = request.target.rfind("status_");
          if (at == std::string::npos) {
            // Sign-in targets lack the marker and are refused, so no token arrives and the calls
            // keep sending an empty one.
            out.sendReply(503, R"({"error":"down"})");
            return;
          }
          out.sendReply(std::stoi(request.target.substr(at + 7)), R"({"event":"x"})",
                        {{"Content-Type", "application/json"}});
        }),
        game_(options()),
        scope_(game_) {
    log_ = game_.create<qv::testing::ReplyLog>(0, 0);
    OnlineRooms_TokenListener_ensure(game_);
  }

  GameOptions options() {
    GameOptions o;
    o.headless = true;
    o.withAudio = false;
    o.dataDir = folder_.path();
    o.settings = {{"server", peer_.url("")}, {"auth_api_key", "k"}, {"file_key", "f"}};
    return o;
  }

  // Steps the game until the reply is logged, as events arrive only while it runs. It gives up
  // after 5000 frames of at least a millisecond each and returns null, which callers must check
  // before using the pointer.
  const AsyncEvent* replyTo(RequestId id) {
    for (int frame = 0; frame < 5000; ++frame) {
      if (const AsyncEvent* reply = log_->find(id)) return reply;
      game_.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
  }

  // Leaves out the sign-in calls, so a test can count its own requests, and returns copies that
  // can be read without the lock.
  std::vector<qv::testing::ReceivedRequest> functionCalls() {
    std::lock_guard lock(mutex_);
    std::vector<qv::testing::ReceivedRequest> calls;
    for (const auto& r : received_)
      if (r.target.find("/functions/") == 0) calls.push_back(r);
    return calls;
  }

  // Members are built in this order and destroyed in reverse. The lock and the vector come before
  // the peer whose handler uses them, and the game goes before the peer and the folder it works
  // with.
  std::mutex mutex_;
  std::vector<qv::testing::ReceivedRequest> received_;
  qv::testing::TestHttpServer peer_;
  ScratchFolder folder_;
  Game game_;
  Game::Scope scope_;
  Ref<qv::testing::ReplyLog> log_;
};

// Before the first token report a call still goes, carrying an empty token.
TEST_F(FunctionsCallTest, ACallBeforeTheFirstTokenSendsAnEmptyToken) {
  const RequestId call = Firebase_Functions_callNamed("status_200", json{{"CodeOrName", "ABCDE"}});
  ASSERT_NE(call, kNoFunctionRequest);
  ASSERT_NE(replyTo(call), nullptr);
  const auto calls = functionCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "POST");
  EXPECT_EQ(calls[0].target, "/functions/status_200");
  EXPECT_EQ(calls[0].header("content-type"), "application/json");
  const json body = json::parse(calls[0].body);
  // Comparing the whole body also proves that no field beyond the token was added.
  EXPECT_EQ(body, (json{{"CodeOrName", "ABCDE"}, {"token", ""}}));
}

TEST_F(FunctionsCallTest, OnlyACompletedReplyWithStatus200IsASuccess) {
  struct Row {
    int status;
    bool success;
  };
  // 201 and 204 are successes in HTTP at large, yet here only 200 counts; the rows pin that down.
  for (const Row row : {Row{200, true}, Row{201, false}, Row{204, false}, Row{401, false}, Row{500, false}}) {
    const RequestId call = Firebase_Functions_callNamed("status_" + std::to_string(row.status), json::object());
    const AsyncEvent* reply = replyTo(call);
    ASSERT_NE(reply, nullptr) << row.status;
    // A failed call is still an answered one, which lets failure paths read its status.
    EXPECT_TRUE(Firebase_Functions_answered(*reply, call)) << row.status;
    EXPECT_EQ(Firebase_Functions_succeeded(*reply, call), row.success) << row.status;
    // Another call's reply is never taken for this one.
    EXPECT_FALSE(Firebase_Functions_answered(*reply, call + 1000));
  }
}

// The options set neither "rooms_url" nor "server", so the base address is empty and the call
// stops before any request.
TEST(FunctionsCall, WithNoServiceConfiguredNothingIsSent) {
  ScratchFolder folder;
  GameOptions o;
  o.headless = true;
  o.withAudio = false;
  o.dataDir = folder.path();
  Game game(o);
  Game::Scope scope(game);
  EXPECT_EQ(Firebase_Functions_callNamed("onlineRoom_search", json::object()), kNoFunctionRequest);
  AsyncEvent any;
  any.kind = AsyncKind::Http;
  // The event is given the very id that stands for no call, and it must still not count as an
  // answer.
  any.id = kNoFunctionRequest;
  EXPECT_FALSE(Firebase_Functions_answered(any, kNoFunctionRequest));
}

}  // namespace
}  // namespace qv::game
