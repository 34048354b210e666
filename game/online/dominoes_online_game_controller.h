#pragma once
// The dominoes form of the game controller, on the `Online_game` screen: it starts the match
// controller with the node's first document, hands it every document another player wrote,
// writes this player's moves to the node, shows the turn clock and the seats' presence bars,
// and follows a rematch to its new lobby.

#include <nlohmann/json.hpp>
#include <string>

#include "game/match/online_match_link.h"
#include "game/online/online_rooms_game.h"

namespace qv::game {

class Dominoes_Online_Game_controller : public OnlineRooms_game, public OnlineMatchLink {
 public:
  static constexpr double kMoveTimeMs = 25000;
  // The turn clock on the GUI layer, below the seats.
  static constexpr double kClockBarLeftOfCentre = 70;
  static constexpr double kClockScale = 0.5;
  static constexpr double kClockTextLift = 20;
  static constexpr double kPopupHeight = 420;

  // The newest chat message already shown.
  std::string last_player;
  std::string last_msg;

  void create() override;
  // The room layer's clock would stand over the seats: the table shows its own on the GUI layer,
  // and the room pass only counts the time.
  void draw(qv::Canvas& canvas) override;
  void drawGui(qv::Canvas& canvas) override;

  const std::string& localUid() const override { return myUid; }
  const std::string& matchRoomID() const override { return roomID; }
  void Dominoes_toOnline(const nlohmann::json& document) override;
  bool holdsNodeTurn() const override { return myTurn(); }
  void createRematch() override;
  qv::Ref<RoomBack_gui> createLeaveControl() override;

 protected:
  void onGameStart() override;
  void onTurnChanged() override {}
  void onDocumentWritten() override;
  void onPlayerLeft() override;
  void onPlayersRefreshed() override;
  void onGameEnded() override;
  // The plain chat boxes get the list, and other players' new messages fly out of their seats.
  void onChat(const nlohmann::json& messages) override;
  bool passDropsLastMove() const override { return true; }
  // No turn runs out while the table shows the end of a hand.
  bool turnInPlay() const override;
  // After a refused write the table goes back to the node's document.
  void onNodeReadAgain() override;
  const char* menuScreen() const override;

 private:
  void endWithPopup(const std::string& title, const std::string& text);
};

}  // namespace qv::game
