/*
 * Checks database listeners from end to end: what they hear, how they recover and when they stop
 * for good. Clients "a" and "b" are signed in for each test, and the tests compare the numbered
 * events of a listener with the changes made. Some tests route an extra client through a TCP
 * relay, so that its connection can be cut or pointed at a restarted server. Others let a token
 * run out, end a game or break an access rule. Where silence is expected, the tests step further
 * frames and count the events again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/cloud/database_client.h"
#include "engine/testing/online_test_support.h"
#include "engine/testing/test_tcp_relay.h"

namespace qv::testing {
namespace {

constexpr std::int64_t kHour = 3600 * 1000;

class DatabaseListenerTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    a_ = &addClient("a");
    b_ = &addClient("b");
    signIn(*a_);
    signIn(*b_);
  }

  // What `client` has heard from `listener`, in order.
  static std::vector<json> heard(TestClient& client, RequestId listener) {
    // Suits only listeners that have not failed, since a "cancel" event would break the checks in
    // the loop.
    std::vector<json> values;
    for (const AsyncEvent* event : client.log->all(listener)) {
      EXPECT_EQ(event->kind, AsyncKind::Database);
      EXPECT_EQ(event->status, AsyncStatus::Completed);
      EXPECT_EQ(event->type, "value");
      values.push_back(event->value);
    }
    return values;
  }
  // Steps until `client` has heard `count` values from `listener`; the last one.
  json awaitValue(TestClient& client, RequestId listener, std::size_t count) {
    // `count` is the running total since listen(), starting at 1, so the value returned is the one
    // at index count - 1 even if more have arrived. On a timeout the placeholder text makes the
    // caller's comparison fail instead of reading past the end.
    if (!stepUntil([&] { return client.log->all(listener).size() >= count; })) {
      ADD_FAILURE() << "value " << count << " of listener " << listener << " did not come";
      return "(none)";
    }
    return client.log->all(listener)[count - 1]->value;
  }
  // Writes as `client` and waits for the reply.
  void change(TestClient& client, RequestId call) {
    // The call was already made when the argument was evaluated; this only waits for it. A failure
    // here leaves this helper, not the test that called it.
    ASSERT_EQ(replyTo(client, call).status, AsyncStatus::Completed);
  }
  json read(TestClient& client, const std::string& instance, const std::string& path) {
    return replyTo(client, client.db().read(instance, path)).value;
  }

  TestClient* a_ = nullptr;
  TestClient* b_ = nullptr;
};

TEST_F(DatabaseListenerTest, HearsTheWholeValueAtStartAndAfterEveryChangeBySomeoneElse) {
  DatabaseClient& writer = a_->db();
  const std::string& main = writer.mainInstance();
  const std::string record = a_->record();
  const RequestId listener = b_->db().listen(main, record);
  // The writer listens to its own record as well, to show that its own changes come back to it
  // like anyone else's.
  const RequestId own = writer.listen(main, record);
  EXPECT_TRUE(awaitValue(*b_, listener, 1).is_null()) << "nothing there yet";

  // Holds each call as a function so that it is made only when its turn comes, not while the table
  // is built.
  struct Step {
    std::function<RequestId()> call;
    json whole;
  };
  const std::int64_t now = serverNowMs();  // the server's clock stands still
  // `whole` is the full record after the change, not the part that changed: updating "list/1"
  // turns ["x","y"] into ["x","z"] and must still deliver the nickname. Removing the record itself
  // delivers null.
  const std::vector<Step> steps = {
      {[&] { return writer.write(main, record, {{"nickname", "A"}, {"list", {"x", "y"}}}); },
       {{"nickname", "A"}, {"list", {"x", "y"}}}},
      {[&] { return writer.update(main, record, {{"list/1", "z"}, {"photo", "p"}}); },
       {{"nickname", "A"}, {"list", {"x", "z"}}, {"photo", "p"}}},
      {[&] { return writer.write(main, record + "/list/2", "w"); },
       {{"nickname", "A"}, {"list", {"x", "z", "w"}}, {"photo", "p"}}},
      {[&] { return writer.write(main, record + "/t", DatabaseClient::serverTimestamp()); },
       {{"nickname", "A"}, {"list", {"x", "z", "w"}}, {"photo", "p"}, {"t", now}}},
      {[&] { return writer.remove(main, record + "/list"); },
       {{"nickname", "A"}, {"photo", "p"}, {"t", now}}},
      {[&] { return writer.remove(main, record); }, nullptr},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("change " + std::to_string(i + 1));
    const Step& step = steps[i];
    change(*a_, step.call());
    // Value 1 was the null at the start, so the change at index 0 is answered by value 2.
    EXPECT_EQ(awaitValue(*b_, listener, i + 2), step.whole);
    EXPECT_EQ(awaitValue(*a_, own, i + 2), step.whole) << "the writer's own listener too";
    EXPECT_EQ(read(*b_, main, record), step.whole) << "the same as a read";
  }
  // Gives surplus events time to show up. Six changes and the first value make exactly seven.
  stepFrames(10);
  EXPECT_EQ(heard(*b_, listener).size(), steps.size() + 1) << "one value per change";
}

TEST_F(DatabaseListenerTest, AStreamTheNetworkCutsIsOpenedAgainAndHearsTheWholeValueAgain) {
  // Only client "c" goes through the relay, so cutting it leaves the writer "a" connected.
  TcpRelay relay(serverPort());
  TestClient& c = addClient("c", relay.url());
  signIn(c);
  const std::string& main = a_->db().mainInstance();
  const std::string record = a_->record();
  change(*a_, a_->db().write(main, record, {{"nickname", "before"}}));
  const RequestId listener = c.db().listen(c.db().mainInstance(), record);
  EXPECT_EQ(awaitValue(c, listener, 1), (json{{"nickname", "before"}}));
  // Taken before the cut, so that a higher count afterwards proves a new connection was made.
  const int connections = relay.relayed();

  relay.cutAll();
  // Nothing changed during the cut, so the second value equals the first.
  EXPECT_EQ(awaitValue(c, listener, 2), (json{{"nickname", "before"}}))
      << "the reopened stream gives the whole value again";
  EXPECT_GT(relay.relayed(), connections);

  // Shows that the reopened stream also carries later changes, not just its opening value.
  change(*a_, a_->db().update(main, record, {{"nickname", "after"}}));
  EXPECT_EQ(awaitValue(c, listener, 3), (json{{"nickname", "after"}}));
}

TEST_F(DatabaseListenerTest, AStreamTheServerEndsIsOpenedAgainOnceTheServerIsBack) {
  TcpRelay relay(serverPort());
  TestClient& c = addClient("c", relay.url());
  signIn(c);
  const std::string& main = c.db().mainInstance();
  change(c, c.db().write(main, c.record(), {{"nickname", "kept"}}));
  const RequestId listener = c.db().listen(main, c.record());
  EXPECT_EQ(awaitValue(c, listener, 1), (json{{"nickname", "kept"}}));

  restartServer();  // its streams end; it comes back on another port, behind the same relay
  // The client keeps using the relay's address; only the relay learns the new port. Attempts made
  // before this line may fail and are repeated by the listener.
  relay.setTarget(serverPort());
  EXPECT_EQ(awaitValue(c, listener, 2), (json{{"nickname", "kept"}}));

  change(c, c.db().update(main, c.record(), {{"nickname", "new"}}));
  EXPECT_EQ(awaitValue(c, listener, 3), (json{{"nickname", "new"}}));
}

TEST_F(DatabaseListenerTest, ARevokedStreamIsOpenedAgainWithAFreshToken) {
  const std::string& main = a_->db().mainInstance();
  const std::string record = a_->record();
  change(*a_, a_->db().write(main, record, {{"nickname", "A"}}));
  const RequestId listener = a_->db().listen(main, record);
  awaitValue(*a_, listener, 1);
  // Kept from before the clock moves, to prove below that the stream was reopened with another
  // token.
  const std::string oldToken = a_->auth().idToken();

  advanceServerClock(2 * kHour);
  housekeep();  // the server ends streams whose token has run out
  // The game sees only a repeated value, no failure: a revoked stream is recovered without ending
  // the listener.
  EXPECT_EQ(awaitValue(*a_, listener, 2), (json{{"nickname", "A"}}));
  EXPECT_NE(a_->auth().idToken(), oldToken);

  change(*a_, a_->db().update(main, record, {{"nickname", "A2"}}));
  EXPECT_EQ(awaitValue(*a_, listener, 3), (json{{"nickname", "A2"}}));
}

// A leaves first, which B hears as a drop from two players to one; B then removes the node. Both
// listeners must finish with a single "cancel" event as their last.
TEST_F(DatabaseListenerTest, AListeningTheDatabaseStopsEndsWithOneFailedEvent) {
  std::string games;
  const std::string room = startGame({a_, b_}, &games);
  const RequestId aHears = a_->db().listen(games, room);
  const RequestId bHears = b_->db().listen(games, room);
  EXPECT_EQ(awaitValue(*a_, aHears, 1)["players"].size(), 2u);
  awaitValue(*b_, bHears, 1);

  const AsyncEvent exit =
      callFunction(*a_, "onlineRoom_game_exit", {{"roomID", room}, {"game_url", games}});
  ASSERT_EQ(exit.httpStatus, 200) << exit.body;
  EXPECT_EQ(awaitValue(*b_, bHears, 2)["players"].size(), 1u);
  change(*b_, b_->db().remove(games, room));  // the last player ends the game

  for (auto [client, listener] : {std::pair{a_, aHears}, std::pair{b_, bHears}}) {
    // The init-captures copy the structured bindings, which not every compiler lets a lambda
    // capture directly.
    ASSERT_TRUE(stepUntil([&, c = client, l = listener] {
      // Looks at the last event because values come before the failure.
      const auto events = c->log->all(l);
      return !events.empty() && events.back()->status == AsyncStatus::Failed;
    }));
    EXPECT_EQ(client->log->all(listener).back()->type, "cancel");
  }
  const std::size_t aEvents = a_->log->all(aHears).size(), bEvents = b_->log->all(bHears).size();
  // A listener that was still retrying would add events in these frames.
  stepFrames(60);
  EXPECT_EQ(a_->log->all(aHears).size(), aEvents) << "no reopening after a cancel";
  EXPECT_EQ(b_->log->all(bHears).size(), bEvents);
}

TEST_F(DatabaseListenerTest, AListeningTheRulesRefuseFailsAtOnce) {
  std::string games;
  const std::string room = startGame({a_, b_}, &games);
  TestClient& outsider = addClient("c");
  signIn(outsider);
  // The token is good but "c" is no player, so the refusal is final and not a reason to renew the
  // token.
  const RequestId listener = outsider.db().listen(games, room);
  const AsyncEvent refused = replyTo(outsider, listener);
  EXPECT_EQ(refused.status, AsyncStatus::Failed);
  EXPECT_EQ(refused.type, "cancel");
  EXPECT_EQ(refused.httpStatus, 401);
  EXPECT_EQ(refused.value, (json{{"error", "Permission denied"}}));
  stepFrames(60);
  // The refusal is the only event: no value came before it and no retry follows.
  EXPECT_EQ(outsider.log->all(listener).size(), 1u);
}

TEST_F(DatabaseListenerTest, NothingIsHeardAfterStopListening) {
  const std::string& main = a_->db().mainInstance();
  const RequestId listener = b_->db().listen(main, a_->record());
  // Waiting for the first value fixes the count at one before the listener is stopped.
  awaitValue(*b_, listener, 1);
  b_->db().stopListening(listener);
  // The write is completed, so there really was a change that the stopped listener could have
  // heard.
  change(*a_, a_->db().write(main, a_->record(), {{"nickname", "unheard"}}));
  stepFrames(60);
  EXPECT_EQ(heard(*b_, listener).size(), 1u);
}

}  // namespace
}  // namespace qv::testing
