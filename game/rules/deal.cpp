/*
 * Sets up a match: checks the players, deals the hands and finds who opens. Dominoes_deal fills in
 * rules and seats and then leaves the rest to Dominoes_restartMatch, so a new match and a
 * restarted one share the same path. The hands must be dealt before the opener is chosen, since
 * the choice reads them. Tiles that are not dealt are not stored here.
 */
#include "game/rules/deal.h"

#include <algorithm>

namespace qv::rules {

// Seven tiles for each of four seats would use up all 28; six leave four over.
int Dominoes_handSize(int seats) { return seats == 4 ? 6 : 7; }

void Dominoes_redeal(MatchState& state, RandomSource& random) {
  std::array<Tile, kTileCount> set = Dominoes_list_full();
  RandomDraws draws(random);
  Random_shuffle(draws, set.data(), kTileCount);
  const int perSeat = Dominoes_handSize(state.validSeatCount());
  // Runs on across the seats, so no tile is dealt twice. At most 4 * 6 = 24 of the 28 tiles are
  // used.
  int next = 0;
  for (Seat& seat : state.players()) {
    seat.hand.clear();
    for (int k = 0; k < perSeat; ++k) seat.hand.push_back(set[next++]);
  }
  state.match = Board{};
  state.boneyardDraw = 0;
}

namespace {

// Under All Fives "55" ranks 10 + 1 = 11, "46" ranks 10, "05" ranks 5, and "66" ranks only 1, as
// 12 is no multiple of five. Otherwise "66" ranks 6, "00" ranks 0 and "01" ranks -1.
constexpr int openingRank(Rules rules, Tile t) {
  if (rules == Rules::AllFives) {
    const int total = t.pipTotal();
    return (total % 5 == 0 ? total : 0) + (t.isDouble() ? 1 : 0);
  }
  return t.isDouble() ? t.lo() : -1;
}

// The tiles of each opening rank, highest rank first, so the opener is found on the masks of the hands.
struct OpeningRanks {
  static constexpr int kLowest = -1;
  static constexpr int kCount = 13;  // ranks -1 .. 11
  std::array<std::uint32_t, kCount> tilesFromHighest{};
};

constexpr OpeningRanks makeOpeningRanks(Rules rules) {
  OpeningRanks ranks;
  for (int i = 0; i < kTileCount; ++i) {
    const Tile t = Tile::fromIndex(i);
    // Turns the rank round so that the highest comes first: rank 11 goes to slot 0 and rank -1 to
    // slot 12. A new rank outside -1 .. 11 would need kLowest and kCount changed with it.
    ranks.tilesFromHighest[OpeningRanks::kCount - 1 - (openingRank(rules, t) - OpeningRanks::kLowest)] |= t.bit();
  }
  return ranks;
}

constexpr OpeningRanks kFivesRanks = makeOpeningRanks(Rules::AllFives);
// Serves Block as well, because openingRank treats only All Fives differently.
constexpr OpeningRanks kDoubleRanks = makeOpeningRanks(Rules::Draw);

}  // namespace

// The first tile of the highest rank held, in seat and hand order, lies with the first seat holding a
// tile of that rank.
int Dominoes_firstPlayerTurn(const MatchState& state) {
  const int seats = state.validSeatCount();
  if (seats == 0) return -1;
  const std::uint32_t held = MatchState_handsMask(state);
  const OpeningRanks& ranks = state.rules == Rules::AllFives ? kFivesRanks : kDoubleRanks;
  for (const std::uint32_t rank : ranks.tilesFromHighest) {
    const std::uint32_t tiles = held & rank;
    if (tiles == 0) continue;
    for (int i = 0; i < seats; ++i) {
      if ((state.seats[i].hand.mask() & tiles) != 0) return i;
    }
  }
  // Reached only when the hands are empty, since every tile belongs to one of the ranks.
  return 0;
}

Result<MatchState> Dominoes_deal(Rules rules, std::span<const std::string> ids, RandomSource& random) {
  // An enum can carry a number outside its named values through a cast, so the range is checked
  // here.
  if (Rules_number(rules) > 2) return Error{"rules must be 0, 1 or 2"};
  if (ids.size() < kMinSeats || ids.size() > kMaxSeats) return Error{"a match needs 2 to 4 players"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i].empty() || ids[i].size() > kMaxPlayerIdBytes) return Error{"a player id is empty or too long"};
    if (Dominoes_isReservedId(ids[i])) return Error{"player id \"" + ids[i] + "\" is reserved"};
    // Searches only the ids before this one; getting the end of that range back means the id is
    // new.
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
