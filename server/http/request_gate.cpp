/*
 * Charges each request to its caller's rate on a steady clock, and answers 429 itself when the
 * limiter refuses.
 */
#include "server/http/request_gate.h"

#include <chrono>

namespace qv::server {

double RequestGate::steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool RequestGate::admit(const Request& request, const std::string& uid, Exchange& exchange) {
  // The prefixes keep a user id that looks like an address out of that address's count.
  const std::string caller = uid.empty() ? "address:" + request.remoteAddress : "user:" + uid;
  if (limiter_.allow(caller, steadySeconds())) return true;
  exchange.reply(Response::error(429, "Too many requests"));
  return false;
}

void RequestGate::prune() { limiter_.prune(steadySeconds()); }

}  // namespace qv::server
