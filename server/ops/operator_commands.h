#pragma once

#include "server/ops/operator_wire.h"

#include <functional>
#include <map>
#include <string>

namespace qv::server {

// The operator's commands by name. The same table answers on a running server (through the
// operator socket) and on a stopped one (in the command's own process), so a command is written
// once. Everything runs on the data strand.
class OperatorCommands {
 public:
  using Reply = std::function<void(Result<Json>)>;
  using Handler = std::function<void(const Json& args, Reply reply)>;

  void add(std::string name, Handler handler);
  // Calls `reply` exactly once: with the command's value, or why there is none.
  void run(const OperatorRequest& request, Reply reply) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace qv::server
