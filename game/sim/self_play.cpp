/*
 * Plays whole matches between computer players and adds up the results. Each turn of the loop
 * settles the state, reports it to the observer, then moves, deals another round or ends the
 * match. With document checking on, each deal and move also travels as text through the receiving
 * code, and disagreements are counted while play continues. One random source runs through all
 * matches, so their order matters to the outcome.
 */
#include "game/sim/self_play.h"

#include <string>
#include <vector>

#include "game/rules/cpu.h"
#include "game/rules/deal.h"
#include "game/rules/document.h"
#include "game/rules/fives.h"
#include "game/rules/hand_end.h"
#include "game/rules/json_text.h"
#include "game/rules/move_path.h"

namespace qv::sim {

using namespace qv::rules;

namespace {

// All Fives can in principle deal rounds that score nothing forever; no real match comes near this.
constexpr long long kMaxRounds = 10000;

double ratio(long long a, long long b) { return b == 0 ? 0.0 : static_cast<double>(a) / static_cast<double>(b); }

class MatchPlayer {
 public:
  MatchPlayer(bool checkDocuments, SelfPlayTotals& totals, PositionObserver* observer)
      : checkDocuments_(checkDocuments), totals_(totals), observer_(observer) {}

  void play(MatchState& state, RandomSource& random) {
    if (checkDocuments_) receive(Dominoes_dealDocument(state), state);
    MatchState played;
    long long rounds = 1;
    for (;;) {
      // Settling can change the state, so the position as the move left it is copied first, and
      // only when someone observes.
      if (observer_) played = state;
      const EndCheck end = Dominoes_settle(state);
      if (observer_) observer_->position(played, state);
      switch (end.end) {
        case HandEnd::NextTurn:
          move(state, random);
          break;
        case HandEnd::MatchWon:
          finish(state, end.seat, rounds);
          return;
        case HandEnd::RoundEnded:
        case HandEnd::Blocked: {
          const bool blocked = end.end == HandEnd::Blocked;
          totals_.blocked += blocked ? 1 : 0;
          const RoundScore score = blocked ? Dominoes_blockedGame_score(state) : Dominoes_Fives_roundEnd_score(state);
          // Outside All Fives a single round decides the match, so the round's winner is the match
          // winner.
          if (state.rules != Rules::AllFives) {
            finish(state, score.winner, rounds);
            return;
          }
          // Tested before the gain is added, so the last round's score is left out. The match ends
          // with seat -1 and counts as unfinished, not as a win.
          if (rounds >= kMaxRounds) {
            ++totals_.unfinished;
            totals_.rounds += rounds;
            if (observer_) observer_->matchEnded(state, -1);
            return;
          }
          // The gain goes in first because the next round's state is built from this one.
          state.seats[score.winner].points += score.gain;
          state = Dominoes_Fives_newRoundState(state, score.winner, random);
          ++rounds;
          if (checkDocuments_) receive(Dominoes_dealDocument(state), state);
          break;
        }
      }
    }
  }

 private:
  void move(MatchState& state, RandomSource& random) {
    ++totals_.moves;
    // The short path plays straight on the state, without building or checking a document.
    if (!checkDocuments_) {
      const CpuPlay play = Dominoes_player_cpu_play(state, random);
      totals_.draws += play.drawn;
      totals_.passes += play.isPass() ? 1 : 0;
      return;
    }
    // The game's own path: the turn, its draws, the document of the move, then the move.
    const CpuTurn turn = Dominoes_player_cpu_turn(state, random);
    Dominoes_player_cpu_draw(state, turn);
    totals_.draws += turn.drawn.size();
    totals_.passes += turn.move.isPass() ? 1 : 0;
    // The document is made from the state before the move, so it has to come before applyMove
    // changes that state. The move is applied even when no document results, so the match can go
    // on.
    auto next = Dominoes_Move(state, turn.move);
    Dominoes_applyMove(state, turn.move);
    if (!next) {
      ++totals_.invalid_documents;
      return;
    }
    receive(next->document, state);
  }

  // The document goes out as text and comes back through Dominoes_recv; it must hold the state played.
  void receive(const nlohmann::json& document, MatchState& state) {
    auto got = Dominoes_recv(state, std::string_view{Json_text(document)});
    if (!got) {
      ++totals_.invalid_documents;
      return;
    }
    if (observer_) observer_->received(document, got.value());
    // The receiver's state comes back settled, so a settled copy is compared with it. The real
    // state stays unsettled for the main loop, which still has to show the observer both forms.
    MatchState expected = state;
    const EndCheck end = Dominoes_settle(expected);
    if (!got->state.sameGame(expected) || !(got->end == end)) ++totals_.invalid_documents;
    // Only the start document is taken over from the receiver; the rest of the state remains the
    // one played here.
    state.startDocument = got->state.startDocument;
  }

  void finish(const MatchState& state, int winner, long long rounds) {
    totals_.rounds += rounds;
    if (observer_) observer_->matchEnded(state, winner);
    // A winner that is no seat still has its rounds counted and reported, but must not index the
    // per-seat totals.
    if (!state.isSeat(winner)) return;
    ++totals_.wins_by_seat[winner];
    totals_.winnerPoints += state.seats[winner].points;
  }

  bool checkDocuments_;
  SelfPlayTotals& totals_;
  PositionObserver* observer_;
};

}  // namespace

void SelfPlay_match(MatchState& state, RandomSource& random, SelfPlayTotals& totals, bool checkDocuments,
                    PositionObserver* observer) {
  MatchPlayer(checkDocuments, totals, observer).play(state, random);
}

// Unfinished matches add no winner points, so they leave the divisor too: 900 points over 10
// matches with 1 unfinished give 900 / 9 = 100.
double SelfPlayTotals::avgWinnerPoints() const { return ratio(winnerPoints, matches - unfinished); }

SelfPlayTotals SelfPlay_run(const SelfPlayOptions& options, PositionObserver* observer) {
  // Clamped so that the slice of ids below takes a permitted number of seats.
  const int players = options.players < kMinSeats ? kMinSeats : (options.players > kMaxSeats ? kMaxSeats : options.players);
  const std::vector<std::string> ids(kSelfPlayIds.begin(), kSelfPlayIds.begin() + players);
  Xoshiro256 random(options.seed);
  SelfPlayTotals totals;

  auto dealt = Dominoes_deal(options.rules, ids, random);
  // A refused deal or a match count of zero or less returns totals with no matches played.
  if (!dealt || options.matches <= 0) return totals;
  // Every match after the first is a rematch of the same seats, dealt afresh.
  MatchState match = std::move(dealt).value();
  for (long long m = 0; m < options.matches; ++m) {
    if (m > 0) Dominoes_restartMatch(match, random);
    SelfPlay_match(match, random, totals, options.checkDocuments, observer);
    ++totals.matches;
  }
  return totals;
}

}  // namespace qv::sim
