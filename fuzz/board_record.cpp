// Board records as documents and the database carry them. The checker and the reader agree; an
// accepted record writes back to the same record, and re-rooting keeps its tiles.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz/rules_checks.h"
#include "game/rules/board_json.h"

using namespace qv::rules;

namespace {

// Reads one text without a rule set and then under each of three, and follows an accepted board
// through two changes of form. The board is written and read back for equality, then re-rooted and
// held to the tile set counted from its original lines. A refused text goes no further than the
// checks on the reading itself.
void checkRecord(std::string_view text, std::optional<Rules> rules) {
  const auto board = Board_fromText(text, rules);
  // The checker takes no rule set, so its verdict is compared only with a reading that has none.
  if (!rules) {
    FUZZ_CHECK(board.ok() == !Dominoes_checkRecord(text).has_value(), "the checker and the reader disagree");
  }
  if (!board) return;
  const std::uint32_t tiles = qv::fuzz::Fuzz_tilesOfLines(board.value());
  FUZZ_CHECK(tiles == board->tiles, "the record's tile mask differs from its lines");

  const auto back = Board_fromText(Board_toText(board.value()), rules);
  FUZZ_CHECK(back.ok(), "an accepted record, written back, is refused");
  FUZZ_CHECK(back.value() == board.value(), "an accepted record reads back as another");

  const Board rerooted = Dominoes_reroot(board.value());
  FUZZ_CHECK(qv::fuzz::Fuzz_tilesOfLines(rerooted) == tiles, "re-rooting changed the tiles on the board");
  // Board_reroot changes its argument, so it gets a copy and rerooted stays as it was for the last
  // check.
  Board again = rerooted;
  FUZZ_CHECK(!Board_reroot(again), "a re-rooted record was re-rooted once more");
  FUZZ_CHECK(Board_fromText(Board_toText(rerooted), rules).ok(), "a re-rooted record is refused");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRecord(text, std::nullopt);
  for (Rules rules : {Rules::Draw, Rules::Block, Rules::AllFives}) checkRecord(text, rules);
  return 0;
}
