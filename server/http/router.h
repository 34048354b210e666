#pragma once

#include "server/http/exchange.h"
#include "server/http/request.h"

#include <memory>
#include <string_view>

namespace qv::server {

// What the HTTP layer calls for every request it has read.
class Router {
 public:
  virtual ~Router() = default;
  // Largest body accepted for a request to this target (checked before the body is read).
  virtual std::size_t bodyLimitFor(std::string_view target) const = 0;
  // Must lead to exactly one reply or stream on `exchange`; may be called on any I/O thread.
  virtual void dispatch(Request request, std::shared_ptr<Exchange> exchange) = 0;
};

}  // namespace qv::server
