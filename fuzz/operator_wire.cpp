// The operator socket's request line and the reply line the command reads back. A read request
// names a bounded command and carries an object of arguments, and its line reads back the same;
// a reply is a value or a failure with its reason. The "scores" command's arguments, taken from
// any accepted request, give a query inside its bounds or a reason.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "server/ops/operator_wire.h"
#include "server/ops/score_commands.h"

using namespace qv::server;

namespace {

void checkScoresQuery(const OperatorRequest& request) {
  const auto query = scoresQueryOf(request.args);
  if (!query) {
    FUZZ_CHECK(!query.error().empty(), "refused scores arguments give no reason");
    return;
  }
  FUZZ_CHECK(query->limit >= 1 && query->limit <= ScoresQuery::kMaxLimit,
             "accepted scores arguments have a limit out of bounds");
  FUZZ_CHECK(query->country.empty() || isCountryCode(query->country),
             "accepted scores arguments have a country that is no code");
}

void checkRequest(std::string_view line) {
  const auto request = parseOperatorRequest(line);
  if (!request) {
    FUZZ_CHECK(!request.error().empty(), "a refused request gives no reason");
    return;
  }
  FUZZ_CHECK(!request->command.empty() && request->command.size() <= kMaxOperatorCommandBytes,
             "an accepted request has an unbounded command");
  FUZZ_CHECK(request->args.is_object(), "an accepted request's args are not an object");
  const std::string again = operatorRequestLine(*request);
  FUZZ_CHECK(again.back() == '\n' && again.find('\n') == again.size() - 1,
             "a request line is not one line");
  const auto reread = parseOperatorRequest(std::string_view(again).substr(0, again.size() - 1));
  FUZZ_CHECK(reread && reread->command == request->command && reread->args == request->args,
             "a request's line reads back as another request");
  checkScoresQuery(*request);
}

void checkReply(std::string_view line) {
  const auto reply = parseOperatorReply(line);
  if (!reply) return;
  const std::string again = operatorReplyLine(reply);
  const auto reread = parseOperatorReply(std::string_view(again).substr(0, again.size() - 1));
  FUZZ_CHECK(reread && *reread == *reply, "a reply's line reads back as another reply");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRequest(text);
  checkReply(text);
  return 0;
}
