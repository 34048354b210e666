#pragma once
// The game node as a game controller keeps it between deliveries, and the applying of a fresh
// node to it. Value code: the controller entity holds a GameNodeState and turns the signals
// raised here into its own reactions.
//
// The node: "data" (the current game-state document, its "timestamp" the server time of its
// writing), "players" (user id -> server time of that player's latest presence write) and
// "chat" (the newest message first).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace qv::game {

// The signals of a game controller.
namespace game_signal {
inline constexpr int kNodeUpdate = 0;
inline constexpr int kGameStart = 1;
inline constexpr int kTurnChanged = 2;
inline constexpr int kDocumentWritten = 3;
inline constexpr int kPlayerLeft = 4;
inline constexpr int kJumpTurn = 5;
inline constexpr int kDropPlayer = 6;
inline constexpr int kNotInvited = 7;
inline constexpr int kPlayersRefreshed = 8;
inline constexpr int kTurnRanOut = 9;
}  // namespace game_signal

struct GameNodeState {
  static constexpr std::int64_t kJumpTurnMs = 10000;
  static constexpr std::int64_t kDropPlayerMs = 20000;
  static constexpr double kPlainMoveTimeMs = 15000;
  // The clock gains one frame of milliseconds in each drawing pass that shows it.
  static constexpr double kFrameMs = 1000.0 / 30.0;

  std::string myUid;
  std::string playerTurn;             // "data" / "playerTurn" as last read
  std::optional<double> timestamp;    // "data" / "timestamp" as last read: the turn's start
  std::optional<double> timestamp_ref;  // the turn clock, restarted from `timestamp`
  // Drawing passes that advanced the clock since it restarted: the clock is counted from them,
  // so that 750 passes make exactly 25000 ms, whatever the rounding of a frame's share.
  int clockPasses = 0;
  // The "timestamp" of the document this client answered with a document of its own (a move or
  // a pass) whose echo has not come yet: that turn is this client's no longer, whatever the node
  // still says, so it cannot run out.
  std::optional<double> answeredTurn;
  bool firstRead = true;
  nlohmann::json players = nlohmann::json::object();
  std::vector<std::string> players_order;
  bool iCanMove = false;
  std::int64_t limit_ms_jumpTurn = kJumpTurnMs;
  std::int64_t limit_ms_dropPlayer = kDropPlayerMs;
  double limit_ms_moveTime = kPlainMoveTimeMs;
  std::string var_change;  // the user id the current signal is about

  // The clock's value: the time since the current document was written, as this client counts.
  std::optional<double> turnClock() const;
  bool myTurn() const { return !myUid.empty() && playerTurn == myUid; }
  // One drawing pass that shows the clock.
  void advanceClock();
  // This client wrote its document for the current turn.
  void answerTurn() { answeredTurn = timestamp; }
  bool turnAnswered() const { return answeredTurn && answeredTurn == timestamp; }
};

// What applying a node asks of its controller. `gameSignal` runs at once, at its place in the
// order, while the state holds what the earlier steps wrote and nothing of the later ones.
class GameNodeReactions {
 public:
  virtual ~GameNodeReactions() = default;
  virtual void gameSignal(int signal) = 0;
  // The turn changed hands: a repeat of the pass of a turn that ran out stops.
  virtual void turnTaken() = 0;
  // The node's chat list, as a list of maps.
  virtual void gameChat(const nlohmann::json& messages) = 0;
};

// Applies a node: the turn (2), the document's time (3), the players gone (4, measured against
// the previous copy), the players copied (8), the presence requests (5, 6) and the chat. The
// first read raises none of 2, 3 and 4. A node that is not an object changes nothing.
void applyGameNode(GameNodeState& state, const nlohmann::json& node, GameNodeReactions& reactions);

// Whether the node seats `uid`: it has a key under "players".
bool gameNodeSeats(const nlohmann::json& node, const std::string& uid);

}  // namespace qv::game
