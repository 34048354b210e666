#pragma once
// How the client calls the room service: an HTTP POST of one JSON object to the base address
// followed by "/" and the function's name. Every body carries "token", the run's id token at
// the moment of the call ("" before the first report). The reply comes back as an HTTP event
// with the call's request id; only a completed transfer with HTTP status 200 is a success.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/async_event.h"

namespace qv::game {

// What a call that sent nothing returns: it never answers.
inline constexpr qv::RequestId kNoFunctionRequest = qv::kNoRequest;

// The room service's base: the setting "rooms_url", else "server" + "/functions"; "" when
// neither is set.
std::string Firebase_Functions_base();

// Sends `body` as it stands to `address` and returns the request id; keeps nothing.
qv::RequestId Firebase_Functions_Call(const std::string& address, const std::string& body);

// Calls the function `name` with `fields` and the current "token" added. With no service
// configured nothing is sent (a log line) and the result is kNoFunctionRequest.
qv::RequestId Firebase_Functions_callNamed(const std::string& name, nlohmann::json fields);

// Whether `event` is the successful reply to `request`: an HTTP event with its id, a completed
// transfer and HTTP status 200.
bool Firebase_Functions_succeeded(const qv::AsyncEvent& event, qv::RequestId request);
// Whether `event` is any completed reply to `request` (the failure paths look at its status).
bool Firebase_Functions_answered(const qv::AsyncEvent& event, qv::RequestId request);

}  // namespace qv::game
