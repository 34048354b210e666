#pragma once
// A room controller that keeps a room open while the player is elsewhere: it polls the room
// across changes of screen and reacts only to somebody else arriving. Of the room controller's
// reactions it keeps the polling and the applying of each record (signal 0); the others belong to
// a lobby on screen (portraits, admin and confirmation controls, the plain game on "playing", the
// plain rooms menu when the room is gone) and are left out. A room that is gone ends the waiting.
// It stays only on the screens `keepsOn` allows and goes one frame after any other starts.

#include <string>

#include "game/online/online_rooms_controller.h"

namespace qv::game {

class OnlineRoom_Matchmaking_waiting : public OnlineRooms_controller {
 public:
  static constexpr int kRemovalTimer = OnlineRooms_controller::kFirstFreeTimer;

  void create() override;
  void screenStart() override;
  void timer(int slot) override;
  void step() override {}
  void signal(int number) override;
  void draw(qv::Canvas&) override {}

  // Arms the removal: the entity goes one frame later.
  void leaveSoon() { setTimer(kRemovalTimer, 1); }

 protected:
  // Whether the waiting goes on while `screen` is shown.
  virtual bool keepsOn(const std::string& screen) const = 0;
  // Somebody other than this player arrived in the room (`var_change`), during the handling of
  // the poll reply whose record says so. Once only: two who arrive between two polls are one
  // finding.
  virtual void onSomeoneArrived() = 0;

 private:
  void onViewerAdded() override;
  void onRoomGone() override;

  bool found_ = false;
};

}  // namespace qv::game
