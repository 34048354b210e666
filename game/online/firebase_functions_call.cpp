/*
 * Sends JSON calls to the room service and judges the events that answer them. A named call adds
 * the token and passes through the plain POST, whose request id the caller keeps for the two reply
 * tests. Settings and HTTP client come from Game::current(), so a game must be current.
 */
#include "game/online/firebase_functions_call.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/net/http_client.h"
#include "engine/net/service_address.h"
#include "game/online/onlinerooms_token_listener.h"

namespace qv::game {

std::string Firebase_Functions_base() {
  return serviceBase(Game::current().settings(), "rooms_url", "/functions");
}

RequestId Firebase_Functions_Call(const std::string& address, const std::string& body) {
  HttpRequest request;
  request.method = "POST";
  request.url = address;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body;
  return Game::current().http().request(std::move(request));
}

RequestId Firebase_Functions_callNamed(const std::string& name, nlohmann::json fields) {
  const std::string base = Firebase_Functions_base();
  if (base.empty()) {
    logLine("online", "no room service is configured; " + name + " was not sent");
    return kNoFunctionRequest;
  }
  // Adding a key to an array or a number would throw, so a non-object is replaced: [1] goes out
  // holding just the token.
  if (!fields.is_object()) fields = nlohmann::json::object();
  // Overwrites a "token" the caller may have put in.
  fields["token"] = OnlineRooms_token();
  return Firebase_Functions_Call(base + "/" + name, fields.dump());
}

bool Firebase_Functions_answered(const AsyncEvent& event, RequestId request) {
  return request != kNoFunctionRequest && event.kind == AsyncKind::Http && event.id == request &&
         event.status == AsyncStatus::Completed;
}

bool Firebase_Functions_succeeded(const AsyncEvent& event, RequestId request) {
  return Firebase_Functions_answered(event, request) && event.httpStatus == 200;
}

}  // namespace qv::game
