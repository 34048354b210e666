/*
 * Gets an anonymous id token over HTTP, keeps it fresh and hands it to waiting sign-ins and
 * listeners. pumpFrame() drives it: it takes replies from the inbox, and starts a retry or a
 * renewal when one is due and no call is out. A good reply goes through accept(), which stores the
 * tokens, saves a changed session and posts the events; a failed one goes to retryLater() or
 * refused(). inFlight_ allows one call at a time, and retryAt_ marks a wait between calls. Expiry
 * follows the game clock, retry waits the steady clock.
 */
#include "engine/cloud/auth_client.h"

#include <algorithm>
#include <random>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/protected_file.h"
#include "engine/net/service_address.h"
#include "engine/cloud/service_event.h"
#include "engine/net/url_text.h"
#include "engine/sys/clock.h"

namespace qv {
namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Calls wait for a token being fetched only while fetching has failed fewer times than this;
// after that they go with what there is and answer (refused) rather than hang.
constexpr int kPatientFailures = 3;
// Lifetimes beyond a year are taken as a year.
constexpr std::int64_t kLongestLifetimeSeconds = 365LL * 24 * 3600;

void log(const std::string& text) { logLine("auth", text); }

}  // namespace

AuthClient::AuthClient(Game& game)
    : game_(game),
      pump_(game.service<NetPump>()),
      base_(serviceBase(game.settings(), "auth_url", "/auth")),
      apiKey_(game.setting("auth_api_key")),
      fileKey_(game.setting("file_key")),
      backoff_(1s, 60s, std::random_device{}()) {
  pump_.add(*this);
  loadSession();
}

AuthClient::~AuthClient() {
  pump_.remove(*this);
  // A transfer still running is cancelled, as nobody is left to take its reply.
  if (transfer_ != kNoRequest) game_.http().cancel(transfer_);
}

RequestId AuthClient::signIn() {
  pump_.keepRunning();
  const RequestId id = game_.requestIds().next();
  signIns_.push_back(id);
  // A held token answers at once, even one past its expiry. Otherwise the id waits in signIns_,
  // and a call or retry already under way will answer it too.
  if (!idToken_.empty()) {
    answerSignIns(nullptr);
  } else if (inFlight_ == Call::None && !retryAt_) {
    begin();
  }
  return id;
}

RequestId AuthClient::listenIdToken() {
  pump_.keepRunning();
  const RequestId id = game_.requestIds().next();
  listeners_.push_back(id);
  if (!idToken_.empty()) announceToken(id);
  return id;
}

void AuthClient::stopListeningIdToken(RequestId listener) { std::erase(listeners_, listener); }

std::optional<std::string> AuthClient::tokenToSend() {
  if (isCurrent(idToken_)) return idToken_;
  const bool fetching = inFlight_ != Call::None || retryAt_.has_value();
  // A token that ran out or was refused starts its own renewal here, without waiting for the next
  // pumpFrame().
  if (!idToken_.empty() && !fetching) {
    send(Call::Refresh);
    return std::nullopt;
  }
  if (fetching && backoff_.failures() < kPatientFailures) return std::nullopt;
  return idToken_;
}

bool AuthClient::isCurrent(const std::string& token) const {
  return !token.empty() && token == idToken_ && !tokenRefused_ && nowMs() < expiresAtMs_;
}

void AuthClient::tokenRefused(const std::string& token) {
  // A late refusal of a token that has since been replaced is ignored, so it can't trigger a
  // needless renewal.
  if (!token.empty() && token == idToken_) tokenRefused_ = true;
}

void AuthClient::pumpFrame() {
  inbox_->takeAll(news_);
  for (const NetMessage& message : news_) {
    // The tag must be that of the latest send(), so a leftover message from an earlier call is not
    // taken for the reply.
    if (message.ended && message.tag == tag_ && inFlight_ != Call::None) handleReply(message.reply);
  }
  if (inFlight_ != Call::None) return;
  if (retryAt_) {
    if (SteadyClock::now() < *retryAt_) return;
    retryAt_.reset();
    begin();
  } else if (!idToken_.empty() && (tokenRefused_ || renewalDue())) {
    send(Call::Refresh);
  }
}

void AuthClient::begin() {
  if (base_.empty()) {
    log("no address for the sign-in service (settings \"server\" or \"auth_url\")");
    answerSignIns(nullptr);
    return;
  }
  send(refreshToken_.empty() ? Call::SignUp : Call::Refresh);
}

void AuthClient::send(Call call) {
  HttpRequest request;
  request.method = "POST";
  const std::string key = "?key=" + percentEncode(apiKey_);
  if (call == Call::SignUp) {
    request.url = base_ + "/v1/accounts:signUp" + key;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = R"({"returnSecureToken":true})";
  } else {
    request.url = base_ + "/v1/token" + key;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = formEncode({{"grant_type", "refresh_token"}, {"refresh_token", refreshToken_}});
  }
  ++tag_;
  deliverToInbox(request, inbox_, tag_, false);
  inFlight_ = call;
  transfer_ = game_.http().request(std::move(request));
}

void AuthClient::handleReply(const AsyncEvent& reply) {
  const Call call = inFlight_;
  // Cleared before the reply is judged, because refused() may send a sign-up at once and set both
  // again.
  inFlight_ = Call::None;
  transfer_ = kNoRequest;
  const AsyncEvent event =
      serviceEvent(AsyncKind::Auth, kNoRequest, call == Call::SignUp ? "signUp" : "refresh", reply);
  // These outcomes say nothing about the account itself, so the session is kept, waiting sign-ins
  // stay queued and the call is repeated later.
  if (reply.status != AsyncStatus::Completed || reply.httpStatus == 429 ||
      reply.httpStatus >= 500) {
    log(failureText(event) + "; trying again");
    retryLater();
    return;
  }
  if (event.status == AsyncStatus::Completed) {
    const auto issued =
        call == Call::SignUp ? parseSignUpReply(event.value) : parseRefreshReply(event.value);
    if (issued) {
      accept(*issued);
    } else {
      log(event.type + ": the reply holds no usable token; trying again");
      retryLater();
    }
    return;
  }
  refused(event, authErrorCode(event.value));
}

void AuthClient::refused(const AsyncEvent& reply, const std::string& code) {
  // The sign-ins stay queued and are answered by the sign-up. This can't loop, since a refused
  // sign-up has another type and takes the path below.
  if (reply.type == "refresh" && isDeadSessionError(code)) {
    log("the kept sign-in was refused (" + code + "); signing in as a new player");
    forgetSession();
    send(Call::SignUp);
    return;
  }
  log(failureText(reply));
  answerSignIns(&reply);
  // A live token is worth renewing still; without one the next signIn() tries again.
  if (!idToken_.empty()) retryLater();
}

void AuthClient::accept(const IssuedToken& issued) {
  // Capped before the multiplication so a huge lifetime can't overflow. 3600 s gives 3,600,000 ms
  // and renewal 300,000 ms before the end; 60 s gives renewal after 30 s.
  const std::int64_t lifetimeMs = std::min(issued.expiresInSeconds, kLongestLifetimeSeconds) * 1000;
  expiresAtMs_ = nowMs() + lifetimeMs;
  renewAtMs_ = expiresAtMs_ - std::min(kRenewAheadMs, lifetimeMs / 2);
  // Compared before the members are overwritten; a renewal that returns the same refresh token and
  // user needs no file write.
  const bool sessionChanged = issued.refreshToken != refreshToken_ || issued.userId != userId_;
  userId_ = issued.userId;
  idToken_ = issued.idToken;
  refreshToken_ = issued.refreshToken;
  tokenRefused_ = false;
  backoff_.reset();
  if (sessionChanged) saveSession();
  answerSignIns(nullptr);
  for (const RequestId listener : listeners_) announceToken(listener);
}

void AuthClient::forgetSession() {
  userId_.clear();
  idToken_.clear();
  refreshToken_.clear();
  expiresAtMs_ = 0;
  renewAtMs_ = 0;
  tokenRefused_ = false;
  // Without this a restart would load the dead refresh token again.
  game_.files().remove(kSessionFile);
}

void AuthClient::retryLater() { retryAt_ = SteadyClock::now() + backoff_.next(); }

bool AuthClient::renewalDue() const { return nowMs() >= renewAtMs_; }

void AuthClient::announceToken(RequestId listener) {
  AsyncEvent event;
  event.kind = AsyncKind::Auth;
  event.id = listener;
  event.type = "idToken";
  event.value = {{"idToken", idToken_}, {"userId", userId_}};
  game_.postAsync(std::move(event));
}

// Answers every waiting signIn(): Completed while a token is held, else Failed with the
// service's refusal when there is one.
void AuthClient::answerSignIns(const AsyncEvent* refusal) {
  for (const RequestId id : signIns_) {
    AsyncEvent event;
    event.kind = AsyncKind::Auth;
    event.id = id;
    event.type = "signIn";
    if (!idToken_.empty()) {
      event.httpStatus = 200;
      event.value = {{"userId", userId_}};
    } else {
      event.status = AsyncStatus::Failed;
      // Without a refusal, as when no address is set, httpStatus stays 0 and value stays empty.
      if (refusal) {
        event.httpStatus = refusal->httpStatus;
        event.url = refusal->url;
        event.value = refusal->value;
      }
    }
    game_.postAsync(std::move(event));
  }
  signIns_.clear();
}

void AuthClient::loadSession() {
  if (fileKey_.empty()) return;
  if (const auto kept = loadProtected(game_.files(), kSessionFile, fileKey_)) {
    // Just the refresh token is taken; userId_ stays empty until a reply names the player. With no
    // readable file begin() signs up instead.
    refreshToken_ = kept->text("refresh_token");
  }
}

void AuthClient::saveSession() {
  if (fileKey_.empty()) {
    log("no \"file_key\" setting: this sign-in is not kept for the next start");
    return;
  }
  KeyValueMap session;
  session.set("user_id", userId_);
  session.set("refresh_token", refreshToken_);
  if (!saveProtected(game_.files(), kSessionFile, session, fileKey_)) {
    log("the sign-in could not be saved; the next start may sign in as a new player");
  }
}

std::int64_t AuthClient::nowMs() const { return game_.clock().nowMs(); }

}  // namespace qv
