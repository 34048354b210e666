#pragma once

#include "server/auth/accounts.h"
#include "server/core/clock.h"
#include "server/core/settings.h"
#include "server/http/rate_limiter.h"
#include "server/http/request_gate.h"
#include "server/http/service.h"

#include <memory>

namespace qv::server {

// Anonymous sign-up and token refresh with the Firebase Authentication REST shapes:
// POST /auth/v1/accounts:signUp?key=K and POST /auth/v1/token?key=K. Sign-ups are capped per
// address and hour (a bucket that refills over the hour, on the server's clock).
class AuthHttp final : public Service {
 public:
  AuthHttp(Accounts& accounts, DurableWriter& writer, RequestGate& gate,
           std::shared_ptr<const Clock> clock, const Settings& settings);
  void handle(const Request& request, std::shared_ptr<Exchange> exchange) override;

 private:
  void signUp(const Request& request, std::shared_ptr<Exchange> exchange);
  void token(const Request& request, std::shared_ptr<Exchange> exchange);
  // True when the caller's address may make one more account now.
  bool admitSignUp(const Request& request);

  Accounts& accounts_;
  DurableWriter& writer_;
  RequestGate& gate_;
  std::shared_ptr<const Clock> clock_;
  const Settings& settings_;
  RateLimiter signUps_;
  double lastPruneSeconds_ = 0;
};

}  // namespace qv::server
