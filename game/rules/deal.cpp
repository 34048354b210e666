#include "game/rules/deal.h"

#include <algorithm>

namespace qv::rules {

int Dominoes_handSize(int seats) { return seats == 4 ? 6 : 7; }

void Dominoes_redeal(MatchState& state, RandomSource& random) {
  std::array<Tile, kTileCount> set = Dominoes_list_full();
  RandomDraws draws(random);
  Random_shuffle(draws, set.data(), kTileCount);
  const int perSeat = Dominoes_handSize(state.validSeatCount());
  int next = 0;
  for (Seat& seat : state.players()) {
    seat.hand.clear();
    for (int k = 0; k < perSeat; ++k) seat.hand.push_back(set[next++]);
  }
  state.match = Board{};
  state.boneyardDraw = 0;
}

namespace {
int openingRank(Rules rules, Tile t) {
  if (rules == Rules::AllFives) {
    const int total = t.pipTotal();
    return (total % 5 == 0 ? total : 0) + (t.isDouble() ? 1 : 0);
  }
  return t.isDouble() ? t.lo() : -1;
}
}  // namespace

int Dominoes_firstPlayerTurn(const MatchState& state) {
  int bestSeat = state.validSeatCount() > 0 ? 0 : -1;
  int bestRank = -2;
  for (int i = 0; i < state.validSeatCount(); ++i) {
    for (Tile t : state.seats[i].hand) {
      const int rank = openingRank(state.rules, t);
      if (rank > bestRank) {
        bestRank = rank;
        bestSeat = i;
      }
    }
  }
  return bestSeat;
}

Result<MatchState> Dominoes_deal(Rules rules, std::span<const std::string> ids, RandomSource& random) {
  if (Rules_number(rules) > 2) return Error{"rules must be 0, 1 or 2"};
  if (ids.size() < kMinSeats || ids.size() > kMaxSeats) return Error{"a match needs 2 to 4 players"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i].empty() || ids[i].size() > kMaxPlayerIdBytes) return Error{"a player id is empty or too long"};
    if (Dominoes_isReservedId(ids[i])) return Error{"player id \"" + ids[i] + "\" is reserved"};
    if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) != ids.begin() + static_cast<std::ptrdiff_t>(i)) {
      return Error{"player \"" + ids[i] + "\" is named twice"};
    }
  }
  MatchState state;
  MatchState_setRules(state, rules);
  state.seatCount = static_cast<int>(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) state.seats[i].uid = ids[i];
  Dominoes_restartMatch(state, random);
  return state;
}

void Dominoes_restartMatch(MatchState& state, RandomSource& random) {
  for (Seat& seat : state.players()) seat.points = 0;
  Dominoes_redeal(state, random);
  state.playerTurn = Dominoes_firstPlayerTurn(state);
  state.startDocument.reset();
}

}  // namespace qv::rules
