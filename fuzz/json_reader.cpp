// The one reader of outside JSON, under limits of any size. It reads a text exactly when the
// library's own strict check accepts the whole text, no NUL byte cuts it short, and the text keeps
// to the size and depth limits; what it reads is the library's value; a refusal says why.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.h"
#include "engine/net/json_reader.h"

namespace {

// Arrays and objects open at once, as the reader counts them.
std::size_t depthOf(const nlohmann::json& value) {
  if (!value.is_structured()) return 0;
  std::size_t deepest = 0;
  for (const auto& child : value) deepest = std::max(deepest, depthOf(child));
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  qv::JsonLimits limits;
  limits.maxDepth = input.ConsumeIntegralInRange<std::size_t>(0, 24);
  limits.maxBytes = input.ConsumeIntegralInRange<std::size_t>(0, 8192);
  const std::string text = input.ConsumeRemainingBytesAsString();

  const qv::JsonRead read = qv::readJson(text, limits);
  FUZZ_CHECK(read.value.has_value() == (read.refusal == qv::JsonRefusal::None), "a refusal and a value together");
  FUZZ_CHECK(read.value.has_value() == read.why.empty(), "a refusal without a reason, or a reason for a value");

  const bool wholeJson = text.find('\0') == std::string::npos && nlohmann::json::accept(text);
  if (!wholeJson || text.size() > limits.maxBytes) {
    FUZZ_CHECK(!read.value, "the reader took a text that is no JSON value alone, or too large");
    if (text.size() > limits.maxBytes) FUZZ_CHECK(read.refusal == qv::JsonRefusal::TooLarge, "a large text refused for another reason");
    return 0;
  }
  const nlohmann::json expected = nlohmann::json::parse(text);
  if (depthOf(expected) > limits.maxDepth) {
    FUZZ_CHECK(read.refusal == qv::JsonRefusal::TooDeep, "a text nested too deep was not refused as such");
    return 0;
  }
  FUZZ_CHECK(read.value.has_value(), "the reader refused a JSON text within its limits");
  FUZZ_CHECK(*read.value == expected, "the reader read another value than the text holds");
  return 0;
}
