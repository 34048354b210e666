#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/async_event.h"
#include "engine/net/auth_wire.h"
#include "engine/net/backoff.h"
#include "engine/net/net_inbox.h"
#include "engine/cloud/net_pump.h"

namespace qv {

class Game;

// The player's anonymous account with the sign-in service (the Firebase Authentication REST
// calls "accounts:signUp" and "token"), one per game: game.service<AuthClient>().
//
// The account's refresh token is kept in the data folder (protected file kSessionFile, keyed
// by the setting "file_key"), so the same player comes back after a restart. The id token is
// renewed before it runs out by the game's clock. Service base: setting "auth_url", else
// "server" + "/auth"; API key: setting "auth_api_key". Game thread only.
class AuthClient final : public NetPumped {
 public:
  static constexpr const char* kSessionFile = "auth_session.dat";
  // The id token is renewed this long before it runs out (at most half its lifetime).
  static constexpr std::int64_t kRenewAheadMs = 5 * 60 * 1000;

  explicit AuthClient(Game& game);
  ~AuthClient() override;
  AuthClient(const AuthClient&) = delete;
  AuthClient& operator=(const AuthClient&) = delete;

  // Signs the player in: with the kept session when there is one, else as a new anonymous
  // player. The reply (kind Auth, type "signIn") comes once an id token is held, value
  // {"userId": ...}; Failed when the service refuses. An unreachable service is tried again
  // and again, with growing waits, and the reply waits with it.
  RequestId signIn();
  // "" until the sign-in has completed.
  const std::string& userId() const { return userId_; }
  // The current id token; "" until the sign-in has completed.
  const std::string& idToken() const { return idToken_; }

  // The id-token listener: every new id token is posted as kind Auth, type "idToken", with
  // the listener's id and value {"idToken": ..., "userId": ...}; the current one at once when
  // there is one.
  RequestId listenIdToken();
  void stopListeningIdToken(RequestId listener);

  // For the services that send the token: the token to send now ("" when there is none and
  // none is being fetched), or nullopt while a new one is on its way (signing in, or renewing
  // one that ran out or was refused) and the call should wait.
  std::optional<std::string> tokenToSend();
  // Whether `token` is the current id token and still good by the game's clock.
  bool isCurrent(const std::string& token) const;
  // A service refused `token` as expired: renew it unless that has been done already.
  void tokenRefused(const std::string& token);

  void pumpFrame() override;

 private:
  enum class Call { None, SignUp, Refresh };

  void begin();
  void send(Call call);
  void handleReply(const AsyncEvent& reply);
  void accept(const IssuedToken& issued);
  void refused(const AsyncEvent& reply, const std::string& code);
  void forgetSession();
  void retryLater();
  bool renewalDue() const;
  void announceToken(RequestId listener);
  void answerSignIns(const AsyncEvent* refusal);
  void loadSession();
  void saveSession();
  std::int64_t nowMs() const;

  Game& game_;
  NetPump& pump_;
  std::string base_;
  std::string apiKey_;
  std::string fileKey_;
  std::shared_ptr<NetInbox> inbox_ = std::make_shared<NetInbox>();
  std::vector<NetMessage> news_;

  Call inFlight_ = Call::None;
  std::int64_t tag_ = 0;
  RequestId transfer_ = kNoRequest;
  Backoff backoff_;
  std::optional<std::chrono::steady_clock::time_point> retryAt_;

  std::string userId_;
  std::string idToken_;
  std::string refreshToken_;
  std::int64_t expiresAtMs_ = 0;
  std::int64_t renewAtMs_ = 0;
  bool tokenRefused_ = false;

  std::vector<RequestId> signIns_;
  std::vector<RequestId> listeners_;
};

}  // namespace qv
