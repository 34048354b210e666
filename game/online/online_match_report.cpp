/*
 * Follows the online table at the end of its steps, counting tiles until a winner is known, then
 * prints the result and quits. The room id and the tile count are gathered while the match runs,
 * and reportWinner() turns them into the line. reported_ keeps later steps from printing a second
 * one.
 */
#include "game/online/online_match_report.h"

#include <bit>
#include <cstdio>

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/online/online_rooms_game.h"
#include "game/online/room_screens.h"
#include "game/rules/hand_end.h"

namespace qv::game {

void OnlineMatch_report::create() { persistent = true; }

nlohmann::json OnlineMatch_report::summary(const std::string& room, bool won, int points, int moves) {
  return {{"room", room}, {"result", won ? "won" : "lost"}, {"points", points}, {"moves", moves}};
}

void OnlineMatch_report::endStep() {
  if (reported_ || game().screen().name != room_screens::kOnlineGame) return;
  if (auto controller = game().world().find<OnlineRooms_game>()) room_ = controller->roomID;
  // Counted before the winner is looked for, so tiles laid in the final step are in the report.
  countMoves();
  if (!reportWinner()) return;
  reported_ = true;
  game().quit();
}

// A new hand starts from an empty board, so a board that holds fewer tiles than last seen is a
// new hand whose tiles are all new.
void OnlineMatch_report::countMoves() {
  auto controller = Dominoes_controller_get();
  if (!controller) return;
  const int tiles = std::popcount(controller->state.match.tiles);
  // Going from 5 tiles to 7 adds 2; falling from 7 to 1 adds 1, the new hand's first tile.
  moves_ += tiles >= tilesOnBoard_ ? tiles - tilesOnBoard_ : tiles;
  tilesOnBoard_ = tiles;
}

bool OnlineMatch_report::reportWinner() {
  auto winner = game().world().find<Popup_Dominoes_winner>();
  auto controller = Dominoes_controller_get();
  if (!winner || winner->holding() || !controller) return false;
  // An empty winner uid counts as lost, even if myUid is empty as well.
  const bool won = !winner->uid.empty() && winner->uid == controller->myUid;
  const int points = rules::Dominoes_leaderboardPoints(controller->state.validSeatCount(), won,
                                                       true, controller->state.rules);
  std::printf("%s\n", summary(room_, won, points, moves_).dump().c_str());
  // Flushed at once because standard output to a pipe is usually buffered.
  std::fflush(stdout);
  return true;
}

}  // namespace qv::game
