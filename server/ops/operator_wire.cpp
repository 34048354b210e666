/*
 * Turns operator requests and replies into lines of JSON and back. The two builders end their line
 * with a newline, and the two parsers expect it already removed. Malformed input comes back as a
 * failure with a reason, so callers have one kind of result to check.
 */
#include "server/ops/operator_wire.h"

#include "engine/net/json_reader.h"
#include "server/rtdb/db_path.h"

namespace qv::server {
namespace {

// A request nests a database value below its own two levels.
constexpr std::size_t kMaxRequestDepth = kMaxDbDepth + 4;

}  // namespace

Result<OperatorRequest> parseOperatorRequest(std::string_view line) {
  JsonRead read = qv::readJson(line, {.maxBytes = kMaxOperatorRequestBytes,
                                      .maxDepth = kMaxRequestDepth});
  if (!read.value) return failure("the request is not JSON: " + read.why);
  Json& body = *read.value;
  if (!body.is_object()) return failure("the request is not a JSON object");
  for (const auto& [key, value] : body.items()) {
    if (key != "command" && key != "args") return failure("the request has an unknown field");
  }
  const auto command = body.find("command");
  const std::string* name =
      command != body.end() && command->is_string() ? &command->get_ref<const std::string&>()
                                                    : nullptr;
  // A missing name, one that is not text, an empty one and one over the byte limit all get the
  // same refusal.
  if (!name || name->empty() || name->size() > kMaxOperatorCommandBytes) {
    return failure("the request names no command");
  }
  // The name is copied here, before args is moved out of the same body. Without args, the request
  // keeps an empty object, so a handler is given an object either way.
  OperatorRequest request{*name, Json::object()};
  if (const auto args = body.find("args"); args != body.end()) {
    if (!args->is_object()) return failure("the request's args are not an object");
    request.args = std::move(*args);
  }
  return request;
}

std::string operatorRequestLine(const OperatorRequest& request) {
  return toText(Json{{"command", request.command}, {"args", request.args}}) + "\n";
}

std::string operatorReplyLine(const Result<Json>& outcome) {
  // A null value still becomes {"value": null}, which the reader can tell from a failure.
  const Json reply = outcome ? Json{{"value", *outcome}} : Json{{"error", outcome.error()}};
  return toText(reply) + "\n";
}

Result<Json> parseOperatorReply(std::string_view line) {
  // The server's own reply, yet it comes over a socket: it is read as any outside text.
  JsonRead read = qv::readJson(line, {.maxBytes = kMaxOperatorReplyBytes});
  // Requiring a single field rules out a reply that has both a value and an error.
  if (!read.value || !read.value->is_object() || read.value->size() != 1) {
    return failure("the server's reply is not one");
  }
  Json& reply = *read.value;
  // Tested by presence, not content, so null counts as a value.
  if (const auto value = reply.find("value"); value != reply.end()) return std::move(*value);
  const auto error = reply.find("error");
  if (error == reply.end() || !error->is_string()) return failure("the server's reply is not one");
  return failure(error->get<std::string>());
}

}  // namespace qv::server
