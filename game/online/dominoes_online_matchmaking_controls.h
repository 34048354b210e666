#pragma once
// The lobby's controls: the admin's start request, the accept and refuse of a start request, and
// the way out of the room. The first three take over the room controls' requests and successes
// and are drawn as the lobby's button pictures at half size.

#include <string>

#include "game/online/online_rooms_controls.h"
#include "game/profile/room_back.h"
#include "game/ui/tween.h"

namespace qv::game {

// The button pictures' size and pulse, shared by the three lobby buttons.
struct Lobby_buttonLook {
  static constexpr double kScale = 0.5;
  static constexpr double kPulseTop = 0.6;
  static constexpr double kPulseSpeed = 0.3;

  qv::SpriteId picture = qv::kNoSprite;
  TweenClocks tween;

  // Takes the picture and gives `button` its box at rest size.
  void use(qv::Entity& button, const char* pictureName);
  // The scale this frame: pulsing between 0.5 and 0.6, or at rest.
  double scale(bool pulsing);
  void draw(qv::Canvas& canvas, const qv::Entity& button) const;
};

class Dominoes_Online_Matchmaking_StartResquest : public OnlineRooms_startRequest {
 public:
  static constexpr double kLetteringAbove = 10;

  int canRequest = 0;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;
  // The press a player makes, as the full room makes it without one.
  void press();

 protected:
  void onPress() override;

 private:
  Lobby_buttonLook look_;
  qv::SpriteId lettering_ = qv::kNoSprite;
};

class Dominoes_Online_Matchmaking_Accept : public OnlineRooms_confirmation_accept {
 public:
  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

 protected:
  void onPress() override;

 private:
  Lobby_buttonLook look_;
};

class Dominoes_Online_Matchmaking_Refuse : public OnlineRooms_confirmation_refuse {
 public:
  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

 protected:
  void onPress() override;

 private:
  Lobby_buttonLook look_;
};

// The back arrow to the `Online` screen; leaving tells the room service, without awaiting it.
class Dominoes_Online_Matchmaking_Exit : public RoomBack {
 public:
  void create() override;
  void step() override;
  void backByKey() override;
};

}  // namespace qv::game
