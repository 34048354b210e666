/*
 * Turns a finished match into a history record and stores it. The controller overload supplies
 * files, rules, hands, local uid and the time; the longer one builds the record, checks it and
 * adds it to the history.
 */
#include "game/match/match_history_entry.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/sys/clock.h"
#include "game/history/history_file.h"
#include "game/match/dominoes_controller.h"

namespace qv::game {

namespace {

// Gives the seat's index, or -1 when no seat has the uid. An empty uid matches no seat, even one
// whose own uid is empty.
int seatOf(const std::vector<history::SeatRecord>& seats, const std::string& uid) {
  for (std::size_t i = 0; i < seats.size(); ++i)
    if (!uid.empty() && seats[i].uid == uid) return static_cast<int>(i);
  return -1;
}

}  // namespace

history::MatchRecord Match_record(rules::Rules rules, const std::vector<history::HandRecord>& hands,
                                  const std::string& localUid, const MatchOutcome& outcome, std::int64_t dateMs) {
  history::MatchRecord record;
  record.dateMs = dateMs;
  record.rules = rules;
  // A room marks an online match, so its stage is forced to 0 whatever the outcome holds.
  record.stage = outcome.room.empty() ? outcome.stage : 0;
  record.room = outcome.room;
  record.seats = outcome.seats;
  record.winnerSeat = seatOf(outcome.seats, outcome.winnerUid);
  record.localSeat = seatOf(outcome.seats, localUid);
  record.leaderboardPoints = outcome.leaderboardPoints;
  record.hands = hands;
  return record;
}

bool Match_recordFinished(const DataFolder& files, rules::Rules rules, const std::vector<history::HandRecord>& hands,
                          const std::string& localUid, const MatchOutcome& outcome, std::int64_t dateMs) {
  history::MatchRecord record = Match_record(rules, hands, localUid, outcome, dateMs);
  // What goes in is what a later start can read back: a match the reader would refuse is left out.
  if (auto checked = history::MatchRecord_fromJson(history::MatchRecord_toJson(record)); !checked) {
    logLine("history", "the finished match is not kept: " + checked.error());
    return false;
  }
  return history::History_add(files, std::move(record));
}

bool Match_recordFinished(const Dominoes_controller& controller, const MatchOutcome& outcome) {
  Game& game = controller.game();
  return Match_recordFinished(game.files(), controller.state.rules, controller.handDocuments, controller.myUid, outcome,
                              game.clock().nowMs());
}

}  // namespace qv::game
