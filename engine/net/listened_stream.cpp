/*
 * Turns the bytes of an event stream into outcomes for a listener. feed() passes them through
 * parser_, and apply() acts on each event in order, updating value_ and reporting the whole value
 * after each change. startConnection() must come before the bytes of each new connection.
 */
#include "engine/net/listened_stream.h"

namespace qv {
namespace {

using nlohmann::json;
using Kind = StreamOutcome::Kind;

}  // namespace

// value_ is kept; a "put" at "/" replaces it.
void ListenedStream::startConnection() {
  parser_.reset();
  refusal_.clear();
  sawEvent_ = false;
}

void ListenedStream::feed(std::string_view bytes, std::vector<StreamOutcome>& out) {
  if (!sawEvent_ && refusal_.size() < kMaxRefusalBytes) {
    // Appends only up to the cap: with 4090 bytes held, 6 of the next 10 are kept.
    refusal_.append(bytes.substr(0, kMaxRefusalBytes - refusal_.size()));
  }
  events_.clear();
  // Events read before a parser failure are still applied; Broken follows them unless one already
  // ended the stream.
  const bool whole = parser_.feed(bytes, events_);
  for (const SseEvent& event : events_) {
    sawEvent_ = true;
    if (!apply(event, out)) return;
  }
  if (!whole) out.push_back({Kind::Broken, nullptr});
}

// False once the stream is over for this connection.
bool ListenedStream::apply(const SseEvent& event, std::vector<StreamOutcome>& out) {
  if (event.name == "keep-alive") return true;
  if (event.name == "cancel") {
    out.push_back({Kind::Cancelled, nullptr});
    return false;
  }
  if (event.name == "auth_revoked") {
    out.push_back({Kind::Revoked, nullptr});
    return false;
  }
  if (event.name != "put" && event.name != "patch") return true;  // a kind added later
  // Refused JSON becomes null, which has no "path", so it ends as Broken below.
  const json change = readJson(event.data, kDbEventLimits).value.value_or(json());
  const auto path = change.is_object() ? change.find("path") : change.end();
  const auto data = change.is_object() ? change.find("data") : change.end();
  bool applied = path != change.end() && path->is_string() && data != change.end();
  if (applied && event.name == "put") {
    applied = value_.put(path->get_ref<const std::string&>(), *data);
  }
  if (applied && event.name == "patch") {
    applied = value_.patch(path->get_ref<const std::string&>(), *data);
  }
  if (!applied) {
    out.push_back({Kind::Broken, nullptr});
    return false;
  }
  out.push_back({Kind::Value, value_.wire()});
  return true;
}

}  // namespace qv
