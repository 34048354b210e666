/*
 * Turns a recorded match into JSON and back, with the summary and the hands as separate halves so
 * that a list can be read without its hands. Reading checks every field before it enters the
 * record and stops at the first error, so a caller gets a complete value or a reason. The summary
 * has to be read first, because its seat count is what the hands are checked against. Documents
 * within a hand are validated by the rules code but stored as the JSON they came in.
 */
#include "game/history/match_record.h"

#include "game/rules/document_reader.h"
#include "game/rules/json_text.h"

namespace qv::history {

using rules::Error;
using rules::Json_member;
using rules::Json_wholeNumber;

namespace {

// Counts bytes, not characters, so a name in a multibyte script reaches it with fewer letters. It
// bounds both nicknames and the room.
constexpr std::size_t kMaxNameBytes = 256;
// 2200-01-01: a date past it is no date this program wrote.
constexpr long long kLatestDateMs = 7258118400000LL;

nlohmann::json seatJson(const SeatRecord& seat) {
  return {{"uid", seat.uid}, {"nickname", seat.nickname}, {"total", seat.total}};
}

// A hand is written as a bare array of documents, with no object around it, and handFromJson
// expects the same.
nlohmann::json handJson(const HandRecord& hand) {
  nlohmann::json documents = nlohmann::json::array();
  for (const nlohmann::json& document : hand.documents) documents.push_back(document);
  return documents;
}

// Accepts the null pointer of an absent member and answers false, so callers need no test of their
// own. The string is measured by reference, without a copy.
bool shortText(const nlohmann::json* value, std::size_t maxBytes) {
  return value && value->is_string() && value->get_ref<const std::string&>().size() <= maxBytes;
}

// The pointers are dereferenced only after shortText has passed them, so these checks must stay
// ahead of the return. The total is held to its range before it is narrowed to int.
rules::Result<SeatRecord> seatFromJson(const nlohmann::json& value) {
  const nlohmann::json* uid = Json_member(value, "uid");
  const nlohmann::json* nickname = Json_member(value, "nickname");
  const nlohmann::json* total = Json_member(value, "total");
  if (!shortText(uid, rules::kMaxPlayerIdBytes)) return Error{"a seat has no valid \"uid\""};
  if (!shortText(nickname, kMaxNameBytes)) return Error{"a seat has no valid \"nickname\""};
  const auto number = total ? Json_wholeNumber(*total, 0, rules::kMaxPoints) : std::nullopt;
  if (!number) return Error{"a seat has no valid \"total\""};
  return SeatRecord{uid->get<std::string>(), nickname->get<std::string>(), static_cast<int>(*number)};
}

// Each document is fully read just to check it, then the original JSON is stored. A hand without
// documents is refused, as is one whose seat count differs from the summary's.
rules::Result<HandRecord> handFromJson(const nlohmann::json& value, std::size_t seats) {
  if (!value.is_array() || value.empty()) return Error{"a hand holds no documents"};
  if (value.size() > kMaxDocumentsPerHand) return Error{"a hand holds too many documents"};
  HandRecord hand;
  for (const nlohmann::json& document : value) {
    auto read = rules::Dominoes_readDocument(document);
    if (!read) return Error{"a document of a hand is refused: " + read.error()};
    if (static_cast<std::size_t>(read->state.validSeatCount()) != seats)
      return Error{"a document of a hand seats other players than the match"};
    hand.documents.push_back(document);
  }
  return hand;
}

// With four seats the range is -1 to 3, where -1 is a valid value that names no seat. An empty
// result means the member is absent or out of range, so callers must not treat it as -1. The count
// is made signed before the subtraction.
std::optional<int> seatIndex(const nlohmann::json& object, const char* key, std::size_t seats) {
  const nlohmann::json* value = Json_member(object, key);
  if (!value) return std::nullopt;
  const auto number = Json_wholeNumber(*value, -1, static_cast<long long>(seats) - 1);
  return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

}  // namespace

// The keys here must match those MatchRecord_summaryFromJson looks for, as it refuses a match when
// one is missing. The hands are left out even when the record has them.
nlohmann::json MatchRecord_summaryJson(const MatchRecord& record) {
  nlohmann::json seats = nlohmann::json::array();
  for (const SeatRecord& seat : record.seats) seats.push_back(seatJson(seat));
  return {{"format", kRecordFormat},
          {"date", record.dateMs},
          {"rules", rules::Rules_number(record.rules)},
          {"stage", record.stage},
          {"room", record.room},
          {"seats", std::move(seats)},
          {"winner", record.winnerSeat},
          {"local", record.localSeat},
          {"leaderboardPoints", record.leaderboardPoints}};
}

// Gives the same array for the "hands" member of a single match and for a line of the history
// file, so one reader serves both.
nlohmann::json MatchRecord_handsJson(const MatchRecord& record) {
  nlohmann::json hands = nlohmann::json::array();
  for (const HandRecord& hand : record.hands) hands.push_back(handJson(hand));
  return hands;
}

nlohmann::json MatchRecord_toJson(const MatchRecord& record) {
  nlohmann::json value = MatchRecord_summaryJson(record);
  value["hands"] = MatchRecord_handsJson(record);
  return value;
}

rules::Result<MatchRecord> MatchRecord_fromJson(const nlohmann::json& value) {
  auto record = MatchRecord_summaryFromJson(value);
  if (!record) return record;
  const nlohmann::json* hands = Json_member(value, "hands");
  if (!hands) return Error{"a match has no valid \"hands\""};
  auto read = MatchRecord_handsFromJson(*hands, record->seats.size());
  if (!read) return Error{read.error()};
  record->hands = std::move(read).value();
  return record;
}

// A match needs at least one hand. The first bad one refuses them all, and the seat count has to
// come from the summary of the same match.
rules::Result<std::vector<HandRecord>> MatchRecord_handsFromJson(const nlohmann::json& value, std::size_t seats) {
  if (!value.is_array() || value.empty() || value.size() > kMaxHands) return Error{"a match has no valid \"hands\""};
  std::vector<HandRecord> hands;
  for (const nlohmann::json& hand : value) {
    auto read = handFromJson(hand, seats);
    if (!read) return Error{read.error()};
    hands.push_back(std::move(read).value());
  }
  return hands;
}

rules::Result<MatchRecord> MatchRecord_summaryFromJson(const nlohmann::json& value) {
  if (!value.is_object()) return Error{"a match is no JSON object"};
  const nlohmann::json* format = Json_member(value, "format");
  // The format is settled before any other member is looked at. A value that is no whole number
  // gives an empty optional, which compares unequal to kRecordFormat and is refused too.
  if (!format || Json_wholeNumber(*format, kRecordFormat, kRecordFormat) != kRecordFormat)
    return Error{"a match is in no format this program reads"};
  MatchRecord record;
  const nlohmann::json* date = Json_member(value, "date");
  const auto dateMs = date ? Json_wholeNumber(*date, 0, kLatestDateMs) : std::nullopt;
  if (!dateMs) return Error{"a match has no valid \"date\""};
  record.dateMs = *dateMs;
  const nlohmann::json* rulesValue = Json_member(value, "rules");
  // Bounded before the cast, since a cast to an enum does not check its number.
  const auto rulesNumber = rulesValue ? Json_wholeNumber(*rulesValue, 0, 2) : std::nullopt;
  if (!rulesNumber) return Error{"a match has no valid \"rules\""};
  record.rules = static_cast<rules::Rules>(*rulesNumber);
  const nlohmann::json* stage = Json_member(value, "stage");
  const auto stageNumber = stage ? Json_wholeNumber(*stage, 0, 1000) : std::nullopt;
  if (!stageNumber) return Error{"a match has no valid \"stage\""};
  record.stage = static_cast<int>(*stageNumber);
  const nlohmann::json* room = Json_member(value, "room");
  if (!shortText(room, kMaxNameBytes)) return Error{"a match has no valid \"room\""};
  record.room = room->get<std::string>();

  const nlohmann::json* seats = Json_member(value, "seats");
  if (!seats || !seats->is_array() || seats->size() < static_cast<std::size_t>(rules::kMinSeats) ||
      seats->size() > static_cast<std::size_t>(rules::kMaxSeats))
    return Error{"a match has no valid \"seats\""};
  for (const nlohmann::json& seat : *seats) {
    auto read = seatFromJson(seat);
    if (!read) return Error{read.error()};
    record.seats.push_back(std::move(read).value());
  }
  // Read after the seats because their number sets the upper bound: in a match of two, a winner of
  // 2 is refused.
  const auto winner = seatIndex(value, "winner", record.seats.size());
  const auto local = seatIndex(value, "local", record.seats.size());
  if (!winner || !local) return Error{"a match names a seat it does not have"};
  record.winnerSeat = *winner;
  record.localSeat = *local;
  const nlohmann::json* points = Json_member(value, "leaderboardPoints");
  const auto pointsNumber = points ? Json_wholeNumber(*points, 0, rules::kMaxPoints) : std::nullopt;
  if (!pointsNumber) return Error{"a match has no valid \"leaderboardPoints\""};
  record.leaderboardPoints = static_cast<int>(*pointsNumber);
  return record;
}

// The first document opens a hand even when newDeal is false, so back() has something to return.
// Three documents flagged true, false, true end up as a hand of two and a hand of one.
void MatchRecord_addDocument(std::vector<HandRecord>& hands, const nlohmann::json& document, bool newDeal) {
  if (newDeal || hands.empty()) hands.emplace_back();
  hands.back().documents.push_back(document);
}

}  // namespace qv::history
