/*
 * Queues calls that need an id token and sends them from the front, each through the game's HTTP
 * client with its reply directed to one inbox. start() tries to send at once; pumpFrame() matches
 * ended transfers to their calls, posts an event for each, then tries the queue again. A refused
 * call bypasses the queue.
 */
#include "engine/cloud/token_calls.h"

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/service_event.h"

namespace qv {

TokenCalls::TokenCalls(Game& game, AuthClient& auth, AsyncKind kind, std::string logArea)
    : game_(game), auth_(auth), kind_(kind), logArea_(std::move(logArea)) {}

TokenCalls::~TokenCalls() {
  for (const auto& [id, call] : inFlight_) game_.http().cancel(call.transfer);
}

RequestId TokenCalls::start(std::string type, bool exclusive, Build build, Finish finish) {
  const RequestId id = game_.requestIds().next();
  waiting_.push_back({id, std::move(type), exclusive, std::move(build), std::move(finish)});
  sendWhatMayGo();
  return id;
}

RequestId TokenCalls::refuse(std::string type, std::string_view url, std::string_view why) {
  const RequestId id = game_.requestIds().next();
  AsyncEvent event = unsentEvent(kind_, id, std::move(type), url);
  logLine(logArea_, event.type + " " + event.url + " not sent: " + std::string(why));
  game_.postAsync(std::move(event));
  return id;
}

void TokenCalls::pumpFrame() {
  inbox_->takeAll(news_);
  for (const NetMessage& message : news_) {
    const auto found = inFlight_.find(message.tag);
    // Tags are call ids, the key of inFlight_.
    if (!message.ended || found == inFlight_.end()) continue;
    answer(found->second, message.reply);
    if (found->second.exclusive) --exclusiveInFlight_;
    inFlight_.erase(found);
  }
  // Comes after the replies, so calls held back by a write go out in the frame it is answered.
  sendWhatMayGo();
}

void TokenCalls::sendWhatMayGo() {
  while (!waiting_.empty() && exclusiveInFlight_ == 0) {
    Call& next = waiting_.front();
    // The front call holds back the rest: a write waiting for two reads also delays a read queued
    // after it.
    if (next.exclusive && !inFlight_.empty()) return;
    const auto token = auth_.tokenToSend();
    if (!token) return;
    HttpRequest request = next.build(*token);
    deliverToInbox(request, inbox_, next.id, false);
    next.build = nullptr;
    next.transfer = game_.http().request(std::move(request));
    if (next.exclusive) ++exclusiveInFlight_;
    const RequestId id = next.id;
    inFlight_.emplace(id, std::move(next));
    waiting_.pop_front();
  }
}

void TokenCalls::answer(Call& call, const AsyncEvent& reply) {
  AsyncEvent event = serviceEvent(kind_, call.id, call.type, reply);
  // finish runs before the log check, so a call it turns into a Failed one is logged too.
  if (event.status == AsyncStatus::Completed && call.finish) call.finish(event);
  if (event.status != AsyncStatus::Completed) logLine(logArea_, failureText(event));
  game_.postAsync(std::move(event));
}

}  // namespace qv
