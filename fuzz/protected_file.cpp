// Protected files as found in the data folder: any bytes read as a map or as missing. A map saved
// and read back is the same map; the same file with one byte changed reads as missing, or as the
// same map when the change leaves the checked text as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_dir.h"
#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"

namespace {

constexpr const char* kName = "protected.json";
constexpr const char* kKey = "fuzz key";

qv::KeyValueMap mapFrom(FuzzedDataProvider& input) {
  qv::KeyValueMap map;
  const int entries = input.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < entries; ++i) {
    std::string key = input.ConsumeRandomLengthString(12);
    if (input.ConsumeBool()) {
      map.set(key, input.ConsumeFloatingPoint<double>());
    } else {
      map.set(key, input.ConsumeRandomLengthString(24));
    }
  }
  return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qv::DataFolder folder(qv::fuzz::Fuzz_scratchDir() / "protected");
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    FUZZ_CHECK(folder.writeText(kName, input.ConsumeRemainingBytesAsString()), "the scratch file cannot be written");
    (void)qv::loadProtected(folder, kName, kKey);
    return 0;
  }

  const qv::KeyValueMap map = mapFrom(input);
  const std::size_t flipAt = input.ConsumeIntegral<std::size_t>();
  const auto flipBy = static_cast<char>(input.ConsumeIntegralInRange(1, 255));
  if (!qv::saveProtected(folder, kName, map, kKey)) return 0;
  const auto loaded = qv::loadProtected(folder, kName, kKey);
  FUZZ_CHECK(loaded.has_value(), "a saved map reads as missing");
  FUZZ_CHECK(*loaded == map, "a saved map reads back as another");
  FUZZ_CHECK(!qv::loadProtected(folder, kName, "another key"), "a file reads under another key");

  std::string text = folder.readText(kName).value();
  text[flipAt % text.size()] = static_cast<char>(text[flipAt % text.size()] ^ flipBy);
  FUZZ_CHECK(folder.writeText(kName, text), "the scratch file cannot be written");
  const auto tampered = qv::loadProtected(folder, kName, kKey);
  FUZZ_CHECK(!tampered || *tampered == map, "a changed file reads as another map");
  return 0;
}
