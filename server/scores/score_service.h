#pragma once

#include "server/core/clock.h"
#include "server/http/request_gate.h"
#include "server/http/service.h"
#include "server/scores/score_board.h"
#include "server/scores/score_signature.h"

namespace quorvel::server {

// The score service: POST /scoreapi2/service/scoreapi/userLogin, /addScore, /getTopScore with
// signed JSON bodies. Replies carry "status": {"code", "message"}; code 1 is success, 2 a
// malformed request, 3 a refused signature, 4 points out of range, 5 an unknown user (codes
// other than 1 and 100 tell the client to drop the points).
class ScoreService final : public Service {
 public:
  static constexpr std::int64_t kMaxPointsPerCall = 100'000;
  static constexpr std::size_t kTopRows = 10;
  static constexpr std::int64_t kNeighbourPlaces = 5;

  ScoreService(ScoreBoard& board, ScoreSignatures& signatures, DurableWriter& writer,
               RequestGate& gate, std::shared_ptr<const Clock> clock)
      : board_(board), signatures_(signatures), writer_(writer), gate_(gate),
        clock_(std::move(clock)) {}

  void handle(const Request& request, std::shared_ptr<Exchange> exchange) override;
  void housekeep() { signatures_.prune(clock_->nowMs()); }

 private:
  void userLogin(const Json& body, std::shared_ptr<Exchange> exchange);
  void addScore(const Json& body, std::shared_ptr<Exchange> exchange);
  void getTopScore(const Json& body, std::shared_ptr<Exchange> exchange);
  void answer(std::shared_ptr<Exchange> exchange, Json reply);

  ScoreBoard& board_;
  ScoreSignatures& signatures_;
  DurableWriter& writer_;
  RequestGate& gate_;
  std::shared_ptr<const Clock> clock_;
};

}  // namespace quorvel::server
