#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/db_wire.h"
#include "engine/net/json_reader.h"
#include "engine/net/listened_value.h"
#include "engine/net/sse_parser.h"

namespace qv {

// The JSON of one database event: {"path": ..., "data": a value as deep as the database holds}.
inline constexpr JsonLimits kDbEventLimits{.maxBytes = std::size_t{8} << 20,
                                           .maxDepth = kMaxDbDepth + 1};

// What one stretch of a listened location's event stream asks of its listener.
struct StreamOutcome {
  enum class Kind {
    Value,      // the location changed: `value` is its whole new value
    Cancelled,  // the database stopped the listening (the read is no longer allowed)
    Revoked,    // the token the stream was opened with expired: open it again with a fresh one
    Broken,     // the stream sent what no database sends: open it again
  };
  Kind kind;
  nlohmann::json value;
};

// Reads the event stream of one listened location of the realtime database: "put" and
// "patch" events rebuild the location's value, "keep-alive" does nothing, "cancel" and
// "auth_revoked" end the stream. One connection after another feeds the same reader.
class ListenedStream {
 public:
  // A longer text before the first event is not kept as the refusal.
  static constexpr std::size_t kMaxRefusalBytes = 4096;

  // A new connection: its first "put" gives the whole value again.
  void startConnection();
  void feed(std::string_view bytes, std::vector<StreamOutcome>& out);
  // Whether this connection has carried an event yet.
  bool sawEvent() const { return sawEvent_; }
  // What came before the first event: the error body of a refused stream.
  const std::string& refusal() const { return refusal_; }

 private:
  bool apply(const SseEvent& event, std::vector<StreamOutcome>& out);

  SseParser parser_;
  ListenedValue value_;
  std::vector<SseEvent> events_;
  std::string refusal_;
  bool sawEvent_ = false;
};

}  // namespace qv
