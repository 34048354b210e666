#pragma once

#include "server/auth/accounts.h"
#include "server/core/settings.h"
#include "server/http/request_gate.h"
#include "server/http/service.h"

namespace quorvel::server {

// Anonymous sign-up and token refresh with the Firebase Authentication REST shapes:
// POST /auth/v1/accounts:signUp?key=K and POST /auth/v1/token?key=K.
class AuthHttp final : public Service {
 public:
  AuthHttp(Accounts& accounts, DurableWriter& writer, RequestGate& gate, const Settings& settings)
      : accounts_(accounts), writer_(writer), gate_(gate), settings_(settings) {}
  void handle(const Request& request, std::shared_ptr<Exchange> exchange) override;

 private:
  void signUp(const Request& request, std::shared_ptr<Exchange> exchange);
  void token(const Request& request, std::shared_ptr<Exchange> exchange);

  Accounts& accounts_;
  DurableWriter& writer_;
  RequestGate& gate_;
  const Settings& settings_;
};

}  // namespace quorvel::server
