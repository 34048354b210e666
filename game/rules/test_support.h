#pragma once
// Small builders for rules tests: records, hands and match states written as the texts the game uses.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/board_json.h"
#include "game/rules/match_state.h"

namespace qv::rules::test {

inline Tile tile(std::string_view text) {
  const auto t = Tile::fromText(text);
  EXPECT_TRUE(t.has_value()) << text;
  return t.value_or(Tile{});
}

inline TileList tiles(std::initializer_list<std::string_view> texts) {
  TileList list;
  for (auto t : texts) list.push_back(tile(t));
  return list;
}

inline TileList tiles(const std::vector<std::string>& texts) {
  TileList list;
  for (const auto& t : texts) list.push_back(tile(t));
  return list;
}

inline std::vector<std::string> texts(const TileList& list) {
  std::vector<std::string> out;
  for (Tile t : list) out.push_back(t.text());
  return out;
}

inline Board board(std::string_view json) {
  auto b = Board_fromText(json);
  EXPECT_TRUE(b.ok()) << json << ": " << b.error();
  return b.ok() ? b.value() : Board{};
}

// A match of the given rules on `record` with one hand per seat ("P0", "P1", ...); seat 0 holds the turn.
inline MatchState match(Rules rules, std::string_view record, std::vector<TileList> hands) {
  MatchState state;
  MatchState_setRules(state, rules);
  state.match = board(record);
  state.seatCount = static_cast<int>(hands.size());
  for (std::size_t i = 0; i < hands.size() && i < state.seats.size(); ++i) {
    state.seats[i] = Seat{"P" + std::to_string(i), hands[i], 0};
  }
  state.playerTurn = 0;
  return state;
}

}  // namespace qv::rules::test
