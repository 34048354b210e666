// HTTP replies as the client decodes them: any status and body becomes a service event that is
// Completed only for a 2xx reply with a JSON (or empty) body, and the sign-in, storage and
// database readers take whatever value it carries.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "engine/cloud/service_event.h"
#include "engine/net/auth_wire.h"
#include "engine/net/db_wire.h"
#include "engine/net/storage_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  qv::AsyncEvent reply;
  reply.kind = qv::AsyncKind::Http;
  reply.id = 7;
  reply.status = static_cast<qv::AsyncStatus>(input.ConsumeIntegralInRange(0, 2));
  reply.httpStatus = input.ConsumeIntegralInRange(0, 999);
  reply.url = input.ConsumeRandomLengthString(128);
  reply.body = input.ConsumeRemainingBytesAsString();

  const qv::AsyncEvent event = qv::serviceEvent(qv::AsyncKind::Database, 7, "read", reply);
  FUZZ_CHECK(event.id == 7 && event.kind == qv::AsyncKind::Database, "the event lost its call");
  FUZZ_CHECK(event.url.find('?') == std::string::npos, "the event's address keeps its query");
  if (event.status == qv::AsyncStatus::Completed) {
    FUZZ_CHECK(reply.status == qv::AsyncStatus::Completed, "a failed transfer reads as completed");
    FUZZ_CHECK(event.httpStatus >= 200 && event.httpStatus < 300, "a refused reply reads as completed");
    FUZZ_CHECK(!event.value.is_discarded(), "a completed event carries no value");
  } else {
    (void)qv::failureText(event);
  }

  const auto signUp = qv::parseSignUpReply(event.value);
  if (signUp) FUZZ_CHECK(!signUp->idToken.empty() && signUp->expiresInSeconds > 0, "a sign-up without a token");
  const auto refresh = qv::parseRefreshReply(event.value);
  if (refresh) FUZZ_CHECK(!refresh->idToken.empty() && refresh->expiresInSeconds > 0, "a refresh without a token");
  (void)qv::isDeadSessionError(qv::authErrorCode(event.value));
  (void)qv::downloadAddress("http://127.0.0.1:1/storage", "bucket", "photos/a b.png", event.value);
  (void)qv::pictureContentType(reply.body);
  (void)qv::toWireForm(qv::toStoredForm(event.value));
  return 0;
}
