#pragma once

#include "server/auth/accounts.h"
#include "server/core/clock.h"
#include "server/http/request_gate.h"
#include "server/http/service.h"
#include "server/scores/score_board.h"
#include "server/scores/score_signature.h"

namespace qv::server {

// The score service: POST /scoreapi2/service/scoreapi/userLogin, /addScore, /getTopScore with
// signed JSON bodies, each from a signed-in player: "Authorization: Bearer <id token>". A player
// logs in only as itself (deviceId and googleId are its uid) and adds points to, or asks the
// ranking of, only the score user that its uid logged in. Replies carry "status": {"code",
// "message"}; code 1 is success, 2 a malformed request, 3 a refused signature, 4 points out of
// range, 5 an unknown user, 6 no valid id token (HTTP 401), 7 another player's user (HTTP 403).
// Codes other than 1 and 100 in an HTTP 200 reply tell the client to drop the points; the
// refusals of 6 and 7 come with other HTTP statuses, so the client keeps them for later.
class ScoreService final : public Service {
 public:
  static constexpr std::int64_t kMaxPointsPerCall = 100'000;
  static constexpr std::size_t kTopRows = 10;
  static constexpr std::int64_t kNeighbourPlaces = 5;

  ScoreService(ScoreBoard& board, ScoreSignatures& signatures, const Accounts& accounts,
               DurableWriter& writer, RequestGate& gate, std::shared_ptr<const Clock> clock)
      : board_(board), signatures_(signatures), accounts_(accounts), writer_(writer), gate_(gate),
        clock_(std::move(clock)) {}

  void handle(const Request& request, std::shared_ptr<Exchange> exchange) override;
  void housekeep() { signatures_.prune(clock_->nowMs()); }

 private:
  void userLogin(const Json& body, const Identity& caller, std::shared_ptr<Exchange> exchange);
  void addScore(const Json& body, const Identity& caller, std::shared_ptr<Exchange> exchange);
  void getTopScore(const Json& body, const Identity& caller, std::shared_ptr<Exchange> exchange);
  // The caller's own score user named by the body's "appId" and "userId"; otherwise the call
  // has been answered and nullptr is returned.
  const ScoreUser* callersUser(const Json& body, const Identity& caller, const char* badFields,
                               Exchange& exchange);
  void answer(std::shared_ptr<Exchange> exchange, Json reply);

  ScoreBoard& board_;
  ScoreSignatures& signatures_;
  const Accounts& accounts_;
  DurableWriter& writer_;
  RequestGate& gate_;
  std::shared_ptr<const Clock> clock_;
};

}  // namespace qv::server
