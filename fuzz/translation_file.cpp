// Translation files, whatever they hold: decoded into a map of texts or refused, never thrown on.
// The decoded text is one line, so a file holding just that line decodes to the same map (unless
// the line holds "//", which drops it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "game/i18n/translation_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto map = qv::game::Translator_parse(text);
  const std::string joined = qv::game::Translator_joinLines(text);
  FUZZ_CHECK(joined.find('\n') == std::string::npos, "the decoded text holds a line break");
  if (joined.find("//") != std::string::npos) return 0;
  const auto again = qv::game::Translator_parse(joined);
  FUZZ_CHECK(map.has_value() == again.has_value(), "the decoded text decodes otherwise than its file");
  if (map) FUZZ_CHECK(*map == *again, "the decoded text decodes to another map");
  return 0;
}
