#pragma once
// The end of an online match played by --autoplay from the command line: once the winner is known
// on the online table, one JSON line goes to standard output and the client quits, so a script
// that starts the players sees each one's outcome:
//   {"room": "AB3K9", "result": "won" | "lost", "points": leaderboard points, "moves": tiles played}
// "moves" counts every tile laid on the board in the whole match, whoever laid it, so the players
// of one match all report the same number. It lives across screens.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/entity.h"

namespace qv::game {

class OnlineMatch_report : public qv::Entity {
 public:
  void create() override;
  void endStep() override;

  // The line as printed, for its tests.
  static nlohmann::json summary(const std::string& room, bool won, int points, int moves);

 private:
  void countMoves();
  bool reportWinner();

  std::string room_;
  int tilesOnBoard_ = 0;
  int moves_ = 0;
  bool reported_ = false;
};

}  // namespace qv::game
