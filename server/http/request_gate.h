#pragma once

#include "server/http/exchange.h"
#include "server/http/rate_limiter.h"
#include "server/http/request.h"

#include <string>

namespace qv::server {

// The per-caller request rate: callers with a valid token are counted by user id, the others by
// address. Used on the data strand.
class RequestGate {
 public:
  RequestGate(double perSecond, double burst) : limiter_(perSecond, burst) {}

  // True when the request may go on; otherwise it has been answered with 429.
  bool admit(const Request& request, const std::string& uid, Exchange& exchange);
  void prune();

 private:
  static double steadySeconds();
  RateLimiter limiter_;
};

}  // namespace qv::server
