/*
 * Runs AuthClient against a test server and steps frames until the expected replies arrive.
 * Clients are made by name, and removing one and adding the same name again stands for a restart
 * on the same data folder. The tests follow the token from first sign-in through renewal, restart,
 * a refused session, an unreachable service and a missing address. Some also read or write the
 * player's record, which shows that the database service accepts the token.
 */
#include "engine/cloud/auth_client.h"

#include <gtest/gtest.h>

#include "engine/io/protected_file.h"
#include "engine/testing/online_test_support.h"
#include "engine/testing/test_tcp_relay.h"
#include "engine/sys/clock.h"

namespace qv::testing {
namespace {

constexpr std::int64_t kMinute = 60 * 1000;

class AuthClientTest : public OnlineTest {
 protected:
  // The id tokens the listener `id` of `client` has heard, in order.
  static std::vector<std::string> tokensHeard(TestClient& client, RequestId id) {
    std::vector<std::string> tokens;
    for (const AsyncEvent* event : client.log->all(id)) {
      EXPECT_EQ(event->type, "idToken");
      // Compared with the uid at the time of the call, so this suits clients whose player has not
      // changed since.
      EXPECT_EQ(event->value.value("userId", ""), client.uid());
      tokens.push_back(event->value.value("idToken", ""));
    }
    return tokens;
  }
};

TEST_F(AuthClientTest, SignInGivesTheUserIdAndTellsTheTokenListener) {
  TestClient& a = addClient("a");
  const RequestId listener = a.auth().listenIdToken();
  EXPECT_EQ(a.uid(), "");
  const RequestId signIn = a.auth().signIn();
  EXPECT_EQ(a.uid(), "") << "not before the service has answered";

  const AsyncEvent reply = replyTo(a, signIn);
  ASSERT_EQ(reply.status, AsyncStatus::Completed);
  EXPECT_EQ(reply.kind, AsyncKind::Auth);
  EXPECT_EQ(reply.type, "signIn");
  ASSERT_FALSE(a.uid().empty());
  EXPECT_EQ(reply.value["userId"], a.uid());
  // The token event is waited for separately, since accept() posts it after the sign-in reply.
  ASSERT_TRUE(stepUntil([&] { return a.log->find(listener) != nullptr; }));
  EXPECT_EQ(tokensHeard(a, listener), std::vector<std::string>{a.auth().idToken()});

  // This one is answered by listenIdToken() itself, from the token already held, not by a new
  // fetch.
  const RequestId later = a.auth().listenIdToken();
  ASSERT_TRUE(stepUntil([&] { return a.log->find(later) != nullptr; }));
  EXPECT_EQ(tokensHeard(a, later), std::vector<std::string>{a.auth().idToken()})
      << "a listener that starts later hears the current token";
  EXPECT_EQ(replyTo(a, a.db().read(a.db().mainInstance(), a.record())).status,
            AsyncStatus::Completed)
      << "the token opens the player's record";
}

TEST_F(AuthClientTest, TheTokenIsRenewedBeforeItRunsOutByTheGamesClock) {
  TestClient& a = addClient("a");
  // Both clocks start together and move by the same steps, because the client times renewal by its
  // own clock and the server judges expiry by its own.
  a.game->clock().set(serverNowMs());
  const RequestId listener = a.auth().listenIdToken();
  signIn(a);
  const std::string uid = a.uid();
  ASSERT_TRUE(stepUntil([&] { return a.log->all(listener).size() == 1; }));

  a.game->clock().advance(54 * kMinute);
  advanceServerClock(54 * kMinute);
  stepFrames(60);
  EXPECT_EQ(replyTo(a, a.db().read(a.db().mainInstance(), a.record())).status,
            AsyncStatus::Completed);
  EXPECT_EQ(a.log->all(listener).size(), 1u) << "six minutes before the end is too early";

  // At 56 minutes four are left of the hour, inside the five-minute kRenewAheadMs, so renewal is
  // due.
  a.game->clock().advance(2 * kMinute);
  advanceServerClock(2 * kMinute);
  ASSERT_TRUE(stepUntil([&] { return a.log->all(listener).size() == 2; }));
  const auto tokens = tokensHeard(a, listener);
  EXPECT_NE(tokens[1], tokens[0]);
  EXPECT_EQ(a.auth().idToken(), tokens[1]);
  EXPECT_EQ(a.uid(), uid) << "the same player";
  EXPECT_EQ(replyTo(a, a.db().write(a.db().mainInstance(), a.record() + "/nickname", "N")).status,
            AsyncStatus::Completed);
}

TEST_F(AuthClientTest, TheSamePlayerComesBackAfterARestart) {
  TestClient& first = addClient("a");
  signIn(first);
  const std::string uid = first.uid();
  removeClient(first);

  TestClient& again = addClient("a");
  // The session file is there, but the uid is not known until the service replies.
  EXPECT_EQ(again.uid(), "");
  signIn(again);
  EXPECT_EQ(again.uid(), uid);

  TestClient& other = addClient("b");
  signIn(other);
  EXPECT_NE(other.uid(), uid) << "another data folder is another player";
}

TEST_F(AuthClientTest, ARefusedKeptSessionSignsInAsANewPlayerAndKeepsThatOne) {
  TestClient& a = addClient("a");
  KeyValueMap forged;
  forged.set("user_id", "someone");
  forged.set("refresh_token", "not-a-refresh-token");
  // Written before the first auth() call of this test, as AuthClient reads the file once, in its
  // constructor.
  ASSERT_TRUE(saveProtected(a.game->files(), AuthClient::kSessionFile, forged, "test-file-key"));

  signIn(a);
  EXPECT_NE(a.uid(), "someone");
  const std::string uid = a.uid();
  // The second start shows that the new session replaced the forged one on disk.
  removeClient(a);

  TestClient& again = addClient("a");
  signIn(again);
  EXPECT_EQ(again.uid(), uid);
}

TEST_F(AuthClientTest, AnUnreachableServiceIsTriedAgainUntilItAnswers) {
  TcpRelay relay(serverPort());
  relay.refuseNew(true);
  TestClient& a = addClient("a", relay.url());
  const RequestId signIn = a.auth().signIn();
  // A second refusal proves that a retry followed the first failure.
  ASSERT_TRUE(stepUntil([&] { return relay.refused() >= 2; }));
  EXPECT_EQ(a.log->find(signIn), nullptr) << "the reply waits for the service";
  EXPECT_EQ(a.uid(), "");

  relay.refuseNew(false);
  const AsyncEvent reply = replyTo(a, signIn);
  EXPECT_EQ(reply.status, AsyncStatus::Completed);
  EXPECT_FALSE(a.uid().empty());
}

TEST_F(AuthClientTest, WithoutAnAddressTheSignInFails) {
  // An empty "server" setting leaves no base address, so begin() answers Failed without sending.
  TestClient& a = addClient("a", "", {{"server", ""}});
  const AsyncEvent reply = replyTo(a, a.auth().signIn());
  EXPECT_EQ(reply.status, AsyncStatus::Failed);
  EXPECT_EQ(a.uid(), "");
}

}  // namespace
}  // namespace qv::testing
