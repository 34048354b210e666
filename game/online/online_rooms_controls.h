#pragma once
// The room controls. Each but exit tracks its request (OnlineRooms_button_request) and sends its
// call through the room controllers on the screen.

#include "game/online/online_rooms_button_request.h"

namespace qv::game {

// Sends the start request for the listed portraits, in portrait order; never for fewer than two.
class OnlineRooms_startRequest : public OnlineRooms_button_request {
 public:
  void create() override;
  void signal(int number) override;

 protected:
  void onPress() override;
};

// Base of accept and refuse: the label stands above the button, which removes itself once its
// call has gone through.
class OnlineRooms_confirmation : public OnlineRooms_button_request {
 public:
  static constexpr double kLabelLift = 65;

  void signal(int number) override;

 protected:
  virtual bool accepts() const = 0;
  void drawLabel(qv::Canvas& canvas) const override;
  void onPress() override;
};

class OnlineRooms_confirmation_accept : public OnlineRooms_confirmation {
 public:
  void create() override;

 protected:
  bool accepts() const override { return true; }
  qv::Colour faceColour() const override { return qv::Colour::rgb(120, 200, 130); }
};

class OnlineRooms_confirmation_refuse : public OnlineRooms_confirmation {
 public:
  void create() override;

 protected:
  bool accepts() const override { return false; }
  qv::Colour faceColour() const override { return qv::Colour::rgb(220, 120, 110); }
};

// "Make public" while the room is private, else "Make private".
class OnlineRooms_private : public OnlineRooms_button_request {
 public:
  void step() override;

 protected:
  void onPress() override;
};

// Sends the removal in every frame the press is held on it.
class OnlineRooms_remove : public OnlineRooms_button_request {
 public:
  void create() override;
  void step() override;
};

// Leaves the room and goes back to the plain rooms menu.
class OnlineRooms_exit : public OnlineRooms_button_request {
 public:
  void create() override;

 protected:
  void onPress() override;
};

}  // namespace qv::game
