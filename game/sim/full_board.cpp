#include "game/sim/full_board.h"

#include <array>
#include <vector>

namespace qv::sim {

using namespace qv::rules;

namespace {

// Hierholzer's circuit of the complete graph on the seven pips, from and back to 0.
std::vector<int> eulerCircuit() {
  std::array<std::array<bool, kPipCount>, kPipCount> used{};
  std::vector<int> stack{0};
  std::vector<int> circuit;
  while (!stack.empty()) {
    const int v = stack.back();
    int next = -1;
    for (int w = 0; w < kPipCount && next < 0; ++w) {
      if (w != v && !used[v][w]) next = w;
    }
    if (next < 0) {
      circuit.push_back(v);
      stack.pop_back();
    } else {
      used[v][next] = used[next][v] = true;
      stack.push_back(next);
    }
  }
  return circuit;
}

}  // namespace

Board SelfPlay_fullBoard() {
  Board board = Dominoes_add(Board{}, Tile::fromPips(0, 0), LineKey::L);
  const std::vector<int> circuit = eulerCircuit();
  std::array<bool, kPipCount> doubled{true};
  int arm = 0;
  for (std::size_t i = 1; i < circuit.size(); ++i) {
    const int from = circuit[i - 1];
    const int to = circuit[i];
    const LineKey key = kLineKeys[arm];
    board = Dominoes_add(board, Tile::fromPips(from, to), key);
    if (!doubled[to]) {
      board = Dominoes_add(board, Tile::fromPips(to, to), key);
      doubled[to] = true;
    }
    // Each return to the spinner's pip closes an arm; the next tiles open another.
    if (to == 0 && arm + 1 < kLineCount) ++arm;
  }
  return board;
}

}  // namespace qv::sim
