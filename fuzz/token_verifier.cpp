// Id tokens as callers present them. Any text verifies to an object of claims or to nothing; a
// token signed here verifies to its claims, and not under another key, nor with a byte changed
// unless the change leaves what the token says as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "server/auth/jwt.h"
#include "engine/net/json_reader.h"
#include "server/core/json_text.h"

using namespace qv::server;

namespace {

constexpr const char* kKey = "a signing key of thirty-two byte";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    const auto claims = verifyJwt(input.ConsumeRemainingBytesAsString(), kKey);
    FUZZ_CHECK(!claims || claims->is_object(), "verified claims are no object");
    return 0;
  }
  const std::size_t changeAt = input.ConsumeIntegral<std::size_t>();
  const auto changeTo = static_cast<char>(input.ConsumeIntegral<std::uint8_t>());
  const auto claims = qv::readJson(input.ConsumeRemainingBytesAsString(), {.maxDepth = 8}).value;
  if (!claims || !claims->is_object()) return 0;

  std::string token = signJwt(*claims, kKey);
  const auto verified = verifyJwt(token, kKey);
  FUZZ_CHECK(verified && *verified == *claims, "a signed token does not verify to its claims");
  FUZZ_CHECK(!verifyJwt(token, "another key of thirty-two bytes!"), "a token verifies under another key");
  const std::size_t at = changeAt % token.size();
  if (token[at] == changeTo) return 0;
  token[at] = changeTo;
  const auto changed = verifyJwt(token, kKey);
  FUZZ_CHECK(!changed || *changed == *claims, "a changed token verifies to other claims");
  return 0;
}
