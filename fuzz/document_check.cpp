// Game-state documents from outside (the network, a saved match). The checker and the reader agree;
// whatever they accept is a state with every tile in one place, whose own document is accepted too.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/rules_checks.h"
#include "game/rules/document.h"
#include "game/rules/document_reader.h"
#include "game/rules/json_text.h"
#include "game/rules/moves.h"

using namespace qv::rules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto problem = Dominoes_checkDocument(text);
  const auto parsed = Json_parse(text);
  if (!parsed) {
    FUZZ_CHECK(problem.has_value(), "a text that is no JSON passed the check");
    return 0;
  }
  const auto read = Dominoes_readDocument(parsed.value());
  FUZZ_CHECK(read.ok() == !problem.has_value(), "the checker and the reader disagree");
  if (!read) return 0;

  const MatchState& state = read->state;
  qv::fuzz::Fuzz_checkTilesApart(state);
  for (const Seat& seat : state.players()) {
    const TileList valid = Dominoes_getValid(state, seat.hand);
    FUZZ_CHECK((valid.mask() & ~seat.hand.mask()) == 0, "a playable tile is not in the hand");
  }
  const auto again = Dominoes_checkDocument(Dominoe_getGame(state));
  FUZZ_CHECK(!again.has_value(), "the document of an accepted state is refused");
  return 0;
}
