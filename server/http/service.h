#pragma once

#include "server/http/exchange.h"
#include "server/http/request.h"

#include <memory>

namespace qv::server {

// One service behind a path prefix. handle() runs on the data strand.
class Service {
 public:
  virtual ~Service() = default;
  virtual void handle(const Request& request, std::shared_ptr<Exchange> exchange) = 0;
};

}  // namespace qv::server
