/*
 * Turns the HTTP reply to a service call into the event posted for it, and a failed event into one
 * log line. serviceEvent() starts from the Failed event of unsentEvent() and raises it to
 * Completed only at the end, so an early return can't report success. Both pass the address
 * through urlForLog(), and failureText() relies on that when it prints event.url.
 */
#include "engine/cloud/service_event.h"

#include "engine/net/http_request_check.h"

namespace qv {

AsyncEvent serviceEvent(AsyncKind kind, RequestId id, std::string type, const AsyncEvent& reply) {
  AsyncEvent event = unsentEvent(kind, id, std::move(type), reply.url);
  if (reply.status != AsyncStatus::Completed) {
    // Copied rather than set to Failed, so that failureText() can tell a stopped call from one
    // without a reply.
    event.status = reply.status;
    return event;
  }
  event.httpStatus = reply.httpStatus;
  event.body = reply.body;
  // An empty body becomes a present JSON null, not a missing value, so it counts as decoded and a
  // 2xx reply without content completes.
  auto value = reply.body.empty() ? std::optional<nlohmann::json>(nullptr)
                                  : readJson(reply.body, kServiceReplyLimits).value;
  const bool decoded = value.has_value();
  if (decoded) event.value = std::move(*value);
  const bool success = reply.httpStatus >= 200 && reply.httpStatus < 300;
  event.status = success && decoded ? AsyncStatus::Completed : AsyncStatus::Failed;
  return event;
}

AsyncEvent unsentEvent(AsyncKind kind, RequestId id, std::string type, std::string_view url) {
  AsyncEvent event;
  event.kind = kind;
  event.id = id;
  event.status = AsyncStatus::Failed;
  event.type = std::move(type);
  event.url = urlForLog(url);
  return event;
}

std::string failureText(const AsyncEvent& event) {
  std::string text = event.type + " " + event.url + " failed";
  if (event.status == AsyncStatus::Cancelled) return text + ": stopped";
  if (event.httpStatus == 0) return text + ": no reply";
  text += ": HTTP " + std::to_string(event.httpStatus);
  if (event.value.is_object() && event.value.contains("error")) {
    const auto& error = event.value["error"];
    // Accepts both error shapes, {"error": "text"} and {"error": {"message": "text"}}; anything
    // that is not text in the end is left out.
    const auto& why = error.is_object() && error.contains("message") ? error["message"] : error;
    if (why.is_string()) text += ", " + why.get<std::string>().substr(0, 200);
  } else if (event.httpStatus >= 200 && event.httpStatus < 300) {
    // A 2xx status on a failed event points to the body, which is read again because the event
    // doesn't keep the reader's reason.
    text += ", the reply is refused: " + readJson(event.body, kServiceReplyLimits).why;
  }
  return text;
}

}  // namespace qv
