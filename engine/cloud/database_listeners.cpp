/*
 * Keeps one HTTP event stream per listener and turns what it sends into AsyncEvents for the game.
 * Network messages arrive in a shared inbox; pumpFrame() routes each by its connection tag to a
 * listener, whose decoder yields values or reasons to stop. It then tends the listeners, opening
 * those that are due and dropping those that fell silent. A lost stream is retried after a growing
 * delay, while a refusal or cancellation ends the listener with one failed event.
 */
#include "engine/cloud/database_listeners.h"

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/net/http_client.h"
#include "engine/net/http_request_check.h"
#include "engine/net/url_text.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using Kind = StreamOutcome::Kind;

void log(const std::string& text) { logLine("database", text); }

}  // namespace

DatabaseListeners::Listener::Listener(RequestId listenerId, std::string address)
    : id(listenerId),
      location(std::move(address)),
      backoff(500ms, 30s, static_cast<std::uint32_t>(listenerId)) {}

DatabaseListeners::DatabaseListeners(Game& game, AuthClient& auth) : game_(game), auth_(auth) {}

DatabaseListeners::~DatabaseListeners() {
  // disconnect() leaves listeners_ itself alone, so it can be called while iterating.
  for (auto& [id, listener] : listeners_) disconnect(*listener);
}

RequestId DatabaseListeners::listen(std::string location) {
  const RequestId id = game_.requestIds().next();
  auto listener = std::make_unique<Listener>(id, std::move(location));
  // Taken before the pointer is moved into the map; it stays valid because the Listener itself
  // does not move.
  Listener& added = *listener;
  listeners_.emplace(id, std::move(listener));
  // Without a token this opens nothing, and pumpFrame() tries again later.
  connect(added);
  return id;
}

void DatabaseListeners::stop(RequestId id) {
  const auto found = listeners_.find(id);
  if (found == listeners_.end()) return;
  disconnect(*found->second);
  listeners_.erase(found);
}

void DatabaseListeners::pumpFrame() {
  inbox_->takeAll(news_);
  for (const NetMessage& message : news_) {
    // A tag belongs to one connection, not to a listener. If a listener moves from tag 3 to tag 4,
    // messages of 3 still in the inbox find no entry and are dropped.
    const auto tagged = byTag_.find(message.tag);
    if (tagged == byTag_.end()) continue;  // a connection given up already
    const auto found = listeners_.find(tagged->second);
    if (found != listeners_.end()) take(*found->second, message);
  }
  const auto now = SteadyClock::now();
  // Runs after the messages are taken, so a stream with news waiting in the inbox is not judged
  // silent.
  for (auto& [id, listener] : listeners_) tend(*listener, now);
  // Erasing waits until here because fail() runs while its listener is still in use by the loops
  // above.
  for (const RequestId id : ended_) listeners_.erase(id);
  ended_.clear();
}

void DatabaseListeners::tend(Listener& listener, SteadyClock::time_point now) {
  // A failed listener stays in the map until the end of the frame; without this check it would be
  // opened again.
  if (listener.over) return;
  if (!listener.connected) {
    if (now >= listener.nextAttempt) connect(listener);
  } else if (now - listener.lastNews > kSilenceLimit) {
    // A dead connection may never report an end, so silence alone has to count as a loss.
    log("the stream of " + listener.location + " fell silent; opening it again");
    reconnectLater(listener);
  }
}

void DatabaseListeners::connect(Listener& listener) {
  const auto token = auth_.tokenToSend();
  if (!token) return;  // asked again next frame
  // Remembers the token this stream was opened with, so that a later refusal is held against that
  // one and not a newer one.
  listener.token = *token;
  HttpRequest request;
  request.url = listener.location;
  if (!token->empty()) request.url += "?auth=" + percentEncode(*token);
  request.headers = {{"Accept", "text/event-stream"}};
  const std::int64_t tag = ++nextTag_;
  deliverToInbox(request, inbox_, tag, true);
  // Registered before the request starts, so every message of the connection finds its listener.
  byTag_.emplace(tag, listener.id);
  listener.tag = tag;
  listener.connected = true;
  listener.connectedAt = SteadyClock::now();
  listener.lastNews = listener.connectedAt;
  listener.stream.startConnection();
  listener.transfer = game_.http().request(std::move(request));
}

void DatabaseListeners::disconnect(Listener& listener) {
  // Makes a second call harmless, as when takeEnd() has already cleared the connection and fail()
  // calls this again.
  if (!listener.connected) return;
  game_.http().cancel(listener.transfer);
  byTag_.erase(listener.tag);
  listener.connected = false;
  listener.transfer = kNoRequest;
}

// The first attempt after a stream that worked goes at once; streams that keep failing, or
// keep ending soon after they open, wait longer and longer.
void DatabaseListeners::reconnectLater(Listener& listener) {
  disconnect(listener);
  const auto now = SteadyClock::now();
  // Judged by the time since the connection was opened, which disconnect() leaves in place. The
  // reset must precede next(), or the old long delay would still be used.
  if (now - listener.connectedAt >= kHealthyFor) listener.backoff.reset();
  listener.nextAttempt = now + listener.backoff.next();
}

void DatabaseListeners::take(Listener& listener, const NetMessage& message) {
  if (message.ended) {
    takeEnd(listener, message.reply);
  } else {
    takeChunk(listener, message.chunk);
  }
}

void DatabaseListeners::takeChunk(Listener& listener, const std::string& chunk) {
  // Any chunk counts as a sign of life, even one that completes no event.
  listener.lastNews = SteadyClock::now();
  outcomes_.clear();
  // One chunk may hold several events or only part of one, so there can be any number of outcomes.
  listener.stream.feed(chunk, outcomes_);
  for (StreamOutcome& outcome : outcomes_) {
    switch (outcome.kind) {
      case Kind::Value:
        deliver(listener, std::move(outcome.value));
        break;
      case Kind::Cancelled:
        fail(listener, 0, "the database stopped it (the read is no longer allowed)");
        // Outcomes left in this chunk are dropped, since the listener is over.
        return;
      case Kind::Revoked:
        // Reported before reconnecting, so that the next attempt does not present the same token.
        auth_.tokenRefused(listener.token);
        reconnectLater(listener);  // once a fresh token is there
        return;
      case Kind::Broken:
        log("the stream of " + listener.location + " sent what it should not; opening it again");
        reconnectLater(listener);
        return;
    }
  }
}

void DatabaseListeners::takeEnd(Listener& listener, const AsyncEvent& reply) {
  // The transfer has ended by itself, so its records are cleared without a cancel().
  byTag_.erase(listener.tag);
  listener.connected = false;
  listener.transfer = kNoRequest;
  if (reply.status == AsyncStatus::Cancelled) return;
  // Zero stands for a stream that ended without a completed HTTP reply.
  const int status = reply.status == AsyncStatus::Completed ? reply.httpStatus : 0;
  // A 401 may only mean that the token was replaced while the stream was open; with the current
  // token, or none, it is a real refusal.
  const bool staleToken =
      status == 401 && !listener.token.empty() && !auth_.isCurrent(listener.token);
  // So 403, or 401 with the current token, ends the listener, while 429, 503, a cut (0) and a
  // plain end after 200 lead to another attempt.
  const bool refused = status >= 400 && status < 500 && status != 429 && !staleToken;
  if (refused) {
    fail(listener, status, "refused, HTTP " + std::to_string(status));
    return;
  }
  if (staleToken) auth_.tokenRefused(listener.token);
  log("the stream of " + listener.location +
      (status == 0 ? std::string(" was cut") : " ended, HTTP " + std::to_string(status)) +
      "; opening it again");
  reconnectLater(listener);
}

void DatabaseListeners::deliver(const Listener& listener, nlohmann::json value) {
  AsyncEvent event;
  event.kind = AsyncKind::Database;
  event.id = listener.id;
  event.type = "value";
  event.httpStatus = 200;
  event.url = listener.location;
  event.value = std::move(value);
  game_.postAsync(std::move(event));
}

void DatabaseListeners::fail(Listener& listener, int httpStatus, const std::string& why) {
  log("listening to " + listener.location + " ended: " + why);
  AsyncEvent event;
  event.kind = AsyncKind::Database;
  event.id = listener.id;
  event.status = AsyncStatus::Failed;
  event.type = "cancel";
  event.httpStatus = httpStatus;
  event.url = listener.location;
  // Before any event, what the server sent is the text of its refusal, such as an error object;
  // after one, there is no such text to pass on.
  event.body = listener.stream.sawEvent() ? std::string() : listener.stream.refusal();
  // A body that is not acceptable JSON gives a null value, and the raw text stays in `body`.
  event.value = readJson(event.body, kDbEventLimits).value.value_or(nullptr);
  game_.postAsync(std::move(event));
  disconnect(listener);
  listener.over = true;
  // Queued rather than erased, because the caller still holds a reference to this listener.
  ended_.push_back(listener.id);
}

}  // namespace qv
