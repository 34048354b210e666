#pragma once
// The game controller: while a started room's game runs it reads the game node once, then
// listens to it, writes this player's presence every second, and turns every delivery into the
// signals of GameNodeState (game_signal). It passes a turn that ran out on this player's clock
// and asks the room service to jump a silent player's turn and drop a silent player. Its
// reactions are the plain game's; the dominoes game builds on it and replaces the ones it
// needs, passing the other signals on.

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/entity.h"
#include "game/online/game_node.h"
#include "game/online/online_game_chat.h"
#include "game/online/room_calls.h"

namespace qv::game {

class OnlineRooms_game_player;

class OnlineRooms_game : public qv::Entity, public GameNodeState, public OnlineGameChat, protected GameNodeReactions {
 public:
  static constexpr int kPresenceTimer = 0;
  static constexpr int kTurnRepeatTimer = 1;
  // Slots from here on are free for the kinds built on this one.
  static constexpr int kFirstFreeTimer = 2;
  static constexpr int kPresenceFrames = 30;
  static constexpr int kTurnRepeatFrames = 60;
  // The room-layer turn clock.
  static constexpr double kClockTextX = 50;
  static constexpr double kClockTextY = 220;
  static constexpr double kClockBarY = 260;
  static constexpr double kClockBarWidth = 150;

  std::string roomID;
  std::string game_url;
  std::string myTimestamp_ref;
  qv::RequestId request_match_once = qv::kNoRequest;
  qv::RequestId request_match = qv::kNoRequest;
  std::string matchData = "{}";

  void create() override;
  void destroyed() override;
  void async(const qv::AsyncEvent& event) override;
  void timer(int slot) override;
  void step() override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;

  void onlineRoom_game_chat(const std::string& msg) override;
  // The game-bound calls on this controller's behalf.
  qv::RequestId onlineRoom_game_jumpTurn(const std::string& newPlayerTurn);
  qv::RequestId onlineRoom_game_dropPlayer(const std::string& player);
  qv::RequestId onlineRoom_game_exit();

  // The latest node ("null" before the first read).
  const nlohmann::json& node() const { return node_; }
  room_call::GameAddress address() const { return {roomID, game_url}; }
  // Writes `data` as the node's "data", this client's answer to the current turn; the write's
  // request id. A refused write reads the node again, so that this client follows what the
  // database holds rather than what it meant to write.
  qv::RequestId writeData(const nlohmann::json& data);
  // Deletes the whole node (the last player's end of the game).
  void deleteNode();
  // The game stopped being followed (no node, a listening that ended, a failed first read).
  bool over() const { return over_; }

 protected:
  // Signal reactions, one per number.
  virtual void onNodeUpdate();
  virtual void onGameStart();
  virtual void onTurnChanged();
  virtual void onDocumentWritten() {}
  virtual void onPlayerLeft();
  virtual void onJumpTurn();
  virtual void onDropPlayer();
  virtual void onNotInvited();
  virtual void onPlayersRefreshed();
  virtual void onTurnRanOut();
  // The node's chat list, a list of maps: the plain chat boxes show it.
  virtual void onChat(const nlohmann::json& messages);
  // The game is gone for this client: a message and the way out.
  virtual void onGameEnded();
  // Whether a pass of a turn that ran out drops the last move, so its maker applies it too.
  virtual bool passDropsLastMove() const { return false; }
  // Whether a turn is being played, so that it can run out.
  virtual bool turnInPlay() const { return true; }
  // The node was read again after a refused write of "data" and has been applied.
  virtual void onNodeReadAgain() {}
  virtual const char* menuScreen() const;

  // After a player left: the last one ends the game; a departed turn holder's turn moves on.
  void jumpTurnIfHolderLeft();

  void gameSignal(int number) override { raise(number); }
  void turnTaken() override { stopTimer(kTurnRepeatTimer); }
  void gameChat(const nlohmann::json& messages) override { onChat(messages); }

 private:
  void writePresence();
  void stopListening();
  void firstReadAnswered(const qv::AsyncEvent& event);
  void delivered(const qv::AsyncEvent& event);
  void dataWriteAnswered(const qv::AsyncEvent& event);
  void readNodeAgain();
  void readAgainAnswered(const qv::AsyncEvent& event);
  void takeNode(nlohmann::json node);
  void endGame(const std::string& why);
  qv::RequestId sendGameCall(const room_call::RoomCall& call);
  OnlineRooms_game_player* seatOf(const std::string& uid);

  nlohmann::json node_;
  bool over_ = false;
  std::set<qv::RequestId> dataWrites_;
  qv::RequestId request_readAgain_ = qv::kNoRequest;
};

}  // namespace qv::game
