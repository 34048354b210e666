// Match files and match lists from outside (a shared match, the history's own file): whatever is
// accepted replays hand by hand, and its own text is accepted again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "game/history/hand_replay.h"
#include "game/history/history_file.h"

using namespace qv::history;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = ReplayFile_read(text);
  if (!read) return 0;
  for (const MatchRecord& match : read->matches) {
    for (const HandRecord& hand : match.hands) {
      const auto replay = HandReplay_of(hand);
      FUZZ_CHECK(replay.ok(), "an accepted hand does not replay");
    }
    FUZZ_CHECK(MatchFile_read(MatchFile_text(match)).ok(), "the text of an accepted match is refused");
  }
  return 0;
}
