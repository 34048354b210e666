// settings.json in the data folder, whatever it holds: the settings are the defaults with only
// known keys of the same type taken from the file, and the server flag wins.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_dir.h"
#include "game/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    std::filesystem::path p = qv::fuzz::Fuzz_scratchDir() / "settings";
    std::filesystem::create_directories(p);
    return p;
  }();
  {
    std::ofstream out(dir / "settings.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good(), "the scratch settings cannot be written");
  }
  const bool withFlag = size > 0 && (data[0] & 1) != 0;
  const nlohmann::json settings = qv::game::loadSettings(dir, withFlag ? "http://127.0.0.1:9" : "");
  const nlohmann::json& defaults = qv::game::defaultSettings();
  FUZZ_CHECK(settings.is_object(), "the settings are not an object");
  FUZZ_CHECK(settings.size() == defaults.size(), "the settings gained or lost keys");
  for (const auto& [key, value] : settings.items()) {
    const auto known = defaults.find(key);
    FUZZ_CHECK(known != defaults.end(), "the settings hold a key the defaults do not know");
    FUZZ_CHECK(known->type() == value.type(), "a setting changed its type");
  }
  if (withFlag) FUZZ_CHECK(settings["server"] == "http://127.0.0.1:9", "the server flag did not win");
  return 0;
}
