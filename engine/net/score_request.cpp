/*
 * Builds the HTTP request of a score call without sending it: the call picks the path, the
 * signature joins the JSON fields and the id token goes into a header.
 */
#include "engine/net/score_request.h"

namespace qv {

std::string_view scoreCallPath(ScoreCall call) {
  switch (call) {
    case ScoreCall::UserLogin:
      return "/scoreapi2/service/scoreapi/userLogin";
    case ScoreCall::AddScore:
      return "/scoreapi2/service/scoreapi/addScore";
    case ScoreCall::GetTopScore:
      return "/scoreapi2/service/scoreapi/getTopScore";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

HttpRequest scoreRequest(std::string_view base, ScoreCall call, nlohmann::json fields,
                         const ScoreSignature& signature, std::string_view idToken) {
  // `fields` is this function's own copy, so the caller's JSON stays unsigned. It must be an
  // object or null, since a string key on another kind throws.
  fields["uuid"] = signature.uuid;
  fields["hash"] = signature.hash;
  HttpRequest request;
  request.method = "POST";
  request.url = std::string(base) + std::string(scoreCallPath(call));
  request.headers = {{"Content-Type", "application/json"},
                     {"Accept", "application/json"},
                     {"Authorization", "Bearer " + std::string(idToken)}};
  // A nickname that is not valid UTF-8 is sent with replacement characters, not thrown on.
  request.body = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return request;
}

}  // namespace qv
