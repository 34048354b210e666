#pragma once
// One finished match as the history keeps it: when and where it was played, who sat where, how it
// ended and every document of every hand in the order the table received them. Its JSON form is
// both a history entry and an exported match file.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/rules/match_state.h"
#include "game/rules/result.h"

namespace qv::history {

// The documents of one hand (an All Fives round, or the one hand of Draw and Block): the deal
// first, then the document of every move.
struct HandRecord {
  std::vector<nlohmann::json> documents;
};

struct SeatRecord {
  std::string uid;
  std::string nickname;
  // What the end of the match showed: the score under All Fives, the pips left in hand otherwise.
  int total = 0;
};

struct MatchRecord {
  // Milliseconds since 1970, UTC.
  std::int64_t dateMs = 0;
  rules::Rules rules = rules::Rules::Draw;
  // A match against the CPU names its stage (1 to 24); an online one its room, and stage 0.
  int stage = 0;
  std::string room;
  std::vector<SeatRecord> seats;  // in turn order
  int winnerSeat = -1;
  int localSeat = -1;
  int leaderboardPoints = 0;
  std::vector<HandRecord> hands;

  bool localWon() const { return localSeat >= 0 && localSeat == winnerSeat; }
  bool online() const { return !room.empty(); }
};

inline constexpr int kRecordFormat = 1;
// More hands than any All Fives match plays; a file claiming more is refused.
inline constexpr std::size_t kMaxHands = 500;
inline constexpr std::size_t kMaxDocumentsPerHand = 200;

nlohmann::json MatchRecord_toJson(const MatchRecord& record);
// Checks everything a replay relies on: the seats, the winner and every document of every hand.
rules::Result<MatchRecord> MatchRecord_fromJson(const nlohmann::json& value);

// The two halves of the JSON form, for a list that reads the hands only when they are watched:
// everything but "hands", and the "hands" list alone.
nlohmann::json MatchRecord_summaryJson(const MatchRecord& record);
nlohmann::json MatchRecord_handsJson(const MatchRecord& record);
// A record without hands; every field but "hands" checked.
rules::Result<MatchRecord> MatchRecord_summaryFromJson(const nlohmann::json& value);
// The hands of a match of `seats` seats, every document checked.
rules::Result<std::vector<HandRecord>> MatchRecord_handsFromJson(const nlohmann::json& value, std::size_t seats);

// Adds a document the table received to the hands: a document on the empty board opens a hand.
void MatchRecord_addDocument(std::vector<HandRecord>& hands, const nlohmann::json& document, bool newDeal);

}  // namespace qv::history
