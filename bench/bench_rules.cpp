// Speed of the rules core: whole matches, the playable-tile test, the All Fives option list and a
// full layout of the 28-tile board.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/rules/cpu.h"
#include "game/rules/deal.h"
#include "game/rules/fives.h"
#include "game/rules/move_path.h"
#include "game/sim/full_board.h"
#include "game/sim/self_play.h"
#include "game/table/board_layout.h"

namespace {

using namespace qv::rules;

std::vector<std::string> seatIds(int players) {
  return {qv::sim::kSelfPlayIds.begin(), qv::sim::kSelfPlayIds.begin() + players};
}

// One complete match per iteration (All Fives: every round up to 100 points).
void BM_Match(benchmark::State& bench) {
  const auto rules = static_cast<Rules>(bench.range(0));
  const int players = static_cast<int>(bench.range(1));
  Xoshiro256 random(1);
  MatchState state = Dominoes_deal(rules, seatIds(players), random).value();
  qv::sim::SelfPlayTotals totals;
  for (auto _ : bench) {
    Dominoes_restartMatch(state, random);
    qv::sim::SelfPlay_match(state, random, totals);
    benchmark::DoNotOptimize(totals);
  }
  bench.counters["moves/match"] = benchmark::Counter(static_cast<double>(totals.moves), benchmark::Counter::kAvgIterations);
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_Match)->ArgNames({"rules", "players"})->ArgsProduct({{0, 1, 2}, {2, 3, 4}});

// Positions met in real play: the states a few self-play matches pass through.
class Positions final : public qv::sim::PositionObserver {
 public:
  void position(const MatchState&, const MatchState& received) override {
    if (!received.match.empty() && received.isSeat(received.playerTurn)) states.push_back(received);
  }
  std::vector<MatchState> states;
};

const std::vector<MatchState>& positions(Rules rules) {
  static std::vector<MatchState> byRules[3];
  auto& states = byRules[Rules_number(rules)];
  if (states.empty()) {
    Positions seen;
    qv::sim::SelfPlay_run({rules, 2, 40, 3, false}, &seen);
    states = std::move(seen.states);
  }
  return states;
}

// Runs `rule` on the turn holder's hand of one real position after another.
template <class Rule>
void onPositions(benchmark::State& bench, Rules rules, Rule rule) {
  const auto& states = positions(rules);
  std::size_t i = 0;
  for (auto _ : bench) {
    const MatchState& s = states[i++ % states.size()];
    benchmark::DoNotOptimize(rule(s, s.seats[s.playerTurn].hand));
  }
}

void BM_getValid(benchmark::State& bench) {
  onPositions(bench, Rules::Draw, [](const MatchState& s, const TileList& hand) { return Dominoes_getValid(s, hand); });
}
BENCHMARK(BM_getValid);

void BM_Fives_getPriorityList(benchmark::State& bench) {
  onPositions(bench, Rules::AllFives,
              [](const MatchState& s, const TileList& hand) { return Dominoes_Fives_getPriorityList(s, hand); });
}
BENCHMARK(BM_Fives_getPriorityList);

void BM_Layout28Tiles(benchmark::State& bench) {
  const Board board = qv::sim::SelfPlay_fullBoard();
  const qv::table::LayoutArea area{120, 640, 900, 10, 1070};
  for (auto _ : bench) benchmark::DoNotOptimize(qv::table::Dominoes_toGame(board, true, area));
}
BENCHMARK(BM_Layout28Tiles)->Unit(benchmark::kMicrosecond);

// The edges: a move to its next document and that document read back.
void BM_MoveDocumentRoundTrip(benchmark::State& bench) {
  const auto& states = positions(Rules::AllFives);
  std::size_t i = 0;
  Xoshiro256 random(2);
  for (auto _ : bench) {
    const MatchState& s = states[i++ % states.size()];
    const CpuTurn turn = Dominoes_player_cpu_turn(s, random);
    MatchState drawn = s;
    Dominoes_player_cpu_draw(drawn, turn);
    auto next = Dominoes_Move(drawn, turn.move);
    benchmark::DoNotOptimize(Dominoes_recv(drawn, next->document));
  }
}
BENCHMARK(BM_MoveDocumentRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
