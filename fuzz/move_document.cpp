// Moves and documents as they come from outside, on a dealt match a few turns in: a move given as
// texts (tile, player id, line key) and a document given as text. A move the rules accept makes a
// document the rules accept; a document the rules accept gives a state whose own document is
// accepted, and a refused one leaves nothing half-applied (the caller's state is a const input).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/rules_checks.h"
#include "game/rules/cpu.h"
#include "game/rules/deal.h"
#include "game/rules/document.h"
#include "game/rules/move_path.h"

using namespace qv::rules;

namespace {

MatchState playedMatch(FuzzedDataProvider& input) {
  const auto rules = static_cast<Rules>(input.ConsumeIntegralInRange(0, 2));
  const int seats = input.ConsumeIntegralInRange(kMinSeats, kMaxSeats);
  const int turns = input.ConsumeIntegralInRange(0, 30);
  Xoshiro256 random(input.ConsumeIntegral<std::uint64_t>());
  std::vector<std::string> ids;
  for (int i = 0; i < seats; ++i) ids.push_back(std::string(1, static_cast<char>('a' + i)));
  MatchState state = Dominoes_deal(rules, ids, random).value();
  for (int i = 0; i < turns; ++i) {
    const CpuTurn turn = Dominoes_player_cpu_turn(state, random);
    Dominoes_player_cpu_draw(state, turn);
    Dominoes_applyMove(state, turn.move);
    if (Dominoes_settle(state).end != HandEnd::NextTurn) break;
  }
  return state;
}

void checkReceived(const Result<Received>& got) {
  if (!got) return;
  qv::fuzz::Fuzz_checkTilesApart(got->state);
  FUZZ_CHECK(!Dominoes_checkDocument(Dominoe_getGame(got->state)).has_value(),
             "the document of a received state is refused");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const MatchState state = playedMatch(input);
  const std::string tile = input.ConsumeRandomLengthString(8);
  const std::string uid = input.ConsumeRandomLengthString(8);
  const std::string key = input.ConsumeRandomLengthString(4);
  const auto moved = Dominoes_Move(state, tile, uid, key);
  if (moved) {
    const auto got = Dominoes_recv(state, moved->document);
    FUZZ_CHECK(got.ok(), "the document of an accepted move is refused");
    checkReceived(got);
  }
  const std::string document = input.ConsumeRemainingBytesAsString();
  checkReceived(Dominoes_recv(state, std::string_view(document)));
  return 0;
}
