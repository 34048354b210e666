#pragma once
// The matchmaking lobby of one room: a room controller whose portraits stand in a grid of two
// rows of three, whose admin gathers two to four players and starts the game, and whose other
// players confirm. It replaces the room controller's reactions to the admin, the status, the
// viewers coming and going and the room's end, adds the layout signal, and draws the room's code,
// settings and status.

#include <vector>

#include "game/online/online_rooms_controller.h"

namespace qv::game {

class Dominoes_Online_Matchmaking_viewer;

inline constexpr const char* kOnlineMatchmakingScreen = "Online_matchmaking";

class Dominoes_Online_Matchmaking_controller : public OnlineRooms_controller {
 public:
  static constexpr int kLayout = 15;  // signal
  static constexpr double kPopupHeight = 656;
  static constexpr int kSoundCallToConfirm = 4;
  // Below the grid's second row, whose portraits reach down to about 1075 with their bars: at
  // 200 above the bottom the controls would cover the fourth player's portrait.
  static constexpr double kControlsAboveBottom = 110;
  static constexpr double kConfirmationSpread = 150;

  double startRequest_x = 0;
  double startRequest_y = 0;
  double accept_x = 0;
  double accept_y = 0;
  double refuse_x = 0;
  double refuse_y = 0;

  void create() override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;

  // The lobby portraits in the order they were created: the seat order of a deal.
  std::vector<Dominoes_Online_Matchmaking_viewer*> lobbyPortraits();

 protected:
  void onViewerAdded() override;
  void onViewerLeft() override;
  void onRoomGone() override;
  void onConfirmations() override;
  void startGame() override;
  void createAdminControls() override;
  void createConfirmationControls() override;
  const char* menuScreen() const override;
  const char* gameScreen() const override;

 private:
  void layout();
  void drawSettings(qv::Canvas& canvas, double centre) const;
  void drawStatus(qv::Canvas& canvas, double centre) const;
  void drawEmptySeats(qv::Canvas& canvas, double centre) const;
};

// An OK pop-up of the lobby's height that outlives a change of screen.
void Dominoes_Online_Matchmaking_popup(qv::Game& game, const std::string& title, const std::string& text);

}  // namespace qv::game
