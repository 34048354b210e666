#pragma once
// The live state of one match: what the match controller holds between documents. Every rule reads
// and changes this value; the entities only mirror it.

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

#include "game/rules/board.h"
#include "game/rules/tile_list.h"

namespace qv::rules {

enum class Rules : std::uint8_t { Draw = 0, Block = 1, AllFives = 2 };
inline int Rules_number(Rules r) { return static_cast<int>(r); }

inline constexpr int kMinSeats = 2;
inline constexpr int kMaxSeats = 4;

struct Seat {
  std::string uid;
  TileList hand;  // hand_list
  int points = 0;

  bool operator==(const Seat&) const = default;
};

struct MatchState {
  Rules rules = Rules::Draw;
  // The spinner takes tiles on four sides (All Fives).
  bool spinner4 = false;
  // Players draw from the boneyard (Draw, All Fives).
  bool boneyard = true;
  // The seats in turn order (list_order); only the first seatCount are in play.
  std::array<Seat, kMaxSeats> seats;
  int seatCount = 0;
  // The seat whose turn it is, -1 for none.
  int playerTurn = -1;
  // The board record.
  Board match;
  // Tiles drawn from the boneyard since the last document was received.
  int boneyardDraw = 0;
  // The document the match started with: the template of every later document. Shared, never changed.
  std::shared_ptr<const nlohmann::json> startDocument;

  std::span<const Seat> players() const { return {seats.data(), static_cast<std::size_t>(validSeatCount())}; }
  std::span<Seat> players() { return {seats.data(), static_cast<std::size_t>(validSeatCount())}; }
  int validSeatCount() const { return seatCount < 0 ? 0 : (seatCount > kMaxSeats ? kMaxSeats : seatCount); }
  bool isSeat(int seat) const { return seat >= 0 && seat < validSeatCount(); }
  // The seat of a player id, -1 for none.
  int seatOf(std::string_view uid) const;
  // The id of the turn holder, "" for none.
  std::string_view playerTurnId() const { return isSeat(playerTurn) ? std::string_view{seats[playerTurn].uid} : ""; }

  // Everything but the start document.
  bool sameGame(const MatchState& other) const;
};

inline constexpr std::size_t kMaxPlayerIdBytes = 128;
// Player ids that would collide with the other keys of "data" in a document.
bool Dominoes_isReservedId(std::string_view id);

// Sets the rules and the flags that follow from them.
void MatchState_setRules(MatchState& state, Rules rules);
// Every tile in a hand, one bit per tile.
std::uint32_t MatchState_handsMask(const MatchState& state);

}  // namespace qv::rules
