/*
 * Keeps handlers in a table by name and runs the one a request asks for. The caller's reply is
 * wrapped in a one-time guard, so a handler that replies and then throws still gives one answer.
 */
#include "server/ops/operator_commands.h"

#include "server/core/log.h"

#include <memory>

namespace qv::server {

void OperatorCommands::add(std::string name, Handler handler) {
  // Adding a name again replaces its earlier handler.
  handlers_[std::move(name)] = std::move(handler);
}

void OperatorCommands::run(const OperatorRequest& request, Reply reply) const {
  const auto handler = handlers_.find(request.command);
  if (handler == handlers_.end()) return reply(failure("unknown command " + request.command));
  auto answered = std::make_shared<bool>(false);
  Reply once = [answered, reply](Result<Json> outcome) {
    if (std::exchange(*answered, true)) return;
    reply(std::move(outcome));
  };
  try {
    handler->second(request.args, once);
  } catch (const std::exception& e) {
    // Commands report failures as results; this is the net for a library that still throws.
    logLine(std::string("operator: internal error in ") + request.command + ": " + e.what());
    // The guard drops this if the handler had replied before it threw.
    once(failure("internal error"));
  }
}

}  // namespace qv::server
