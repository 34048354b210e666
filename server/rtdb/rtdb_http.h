#pragma once

#include "server/auth/accounts.h"
#include "server/core/clock.h"
#include "server/core/settings.h"
#include "server/http/request_gate.h"
#include "server/http/service.h"
#include "server/rtdb/push_id.h"
#include "server/rtdb/realtime_database.h"

#include <optional>

namespace qv::server {

// The database over HTTP, in the Firebase Realtime Database REST shape:
// /db/<instance>/<path>.json with GET, PUT, PATCH, POST, DELETE, "auth", "shallow",
// "print=silent", and event streams for "Accept: text/event-stream".
class RtdbHttp final : public Service {
 public:
  static constexpr std::size_t kMaxWriteBytes = 256 * 1024;

  RtdbHttp(RealtimeDatabase& db, Accounts& accounts, DurableWriter& writer, RequestGate& gate,
           std::shared_ptr<const Clock> clock, const Settings& settings)
      : db_(db), accounts_(accounts), writer_(writer), gate_(gate), clock_(std::move(clock)),
        settings_(settings) {}

  void handle(const Request& request, std::shared_ptr<Exchange> exchange) override;
  // On a database several instances share: how a request about a game this instance does not
  // know its caller in first waits until it holds every change the others acknowledged (a game
  // started a moment ago through another instance), so it is not refused for what is not here
  // yet. Requests of seated players, nearly all of them, go on at once.
  void setCatchUp(std::function<void(std::function<void()>)> catchUp) {
    catchUp_ = std::move(catchUp);
  }

 private:
  // `caughtUp`: this instance has read every change acknowledged before the request came.
  void handleRequest(const Request& request, std::shared_ptr<Exchange> exchange, bool caughtUp);
  struct Call {
    const Request& request;
    Instance instance;
    DbPath path;
    Identity caller;
    std::shared_ptr<Exchange> exchange;
  };

  void read(Call& call);
  void stream(Call& call);
  void put(Call& call, const DbPath& at, bool answerName);
  void patch(Call& call);
  void remove(Call& call);
  // Parses a write body; answers the error itself and returns nullopt when it is refused.
  std::optional<Json> writeBody(Call& call);
  // Checks the caller may make every one of `writes` and stays within its quota; answers the
  // refusal itself and returns false otherwise.
  bool admitWrites(Call& call, const std::vector<RealtimeDatabase::Write>& writes);
  void answer(Call& call, Response response);

  RealtimeDatabase& db_;
  Accounts& accounts_;
  DurableWriter& writer_;
  RequestGate& gate_;
  std::shared_ptr<const Clock> clock_;
  const Settings& settings_;
  PushIdGenerator pushIds_;
  std::function<void(std::function<void()>)> catchUp_;
};

}  // namespace qv::server
