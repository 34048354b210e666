#pragma once
// The choices of a new room, opened by the create button: privacy, rules and the number of
// players, each a picture the player taps through, with a description of the room in three
// lines under them. OK creates the room, NO goes back to the list.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/ui/popup_ask.h"

namespace qv::game {

class Dominoes_Online_create;

class Dominoes_Online_create_popup_players : public Popup_ask {
 public:
  static constexpr double kHeight = 900;
  static constexpr double kChoiceStep = 170;
  static constexpr double kChoiceY = -90;
  static constexpr double kChoiceRadius = 90;
  static constexpr double kLabelAbove = 120;
  static constexpr int kRuleSets = 3;
  static constexpr int kMostPlayers = 4;
  static constexpr int kFewestPlayers = 2;

  int private_ = 0;
  int rules = 0;
  int maxPlayers = kMostPlayers;
  // The button that sends the create once the player confirms.
  qv::Ref<Dominoes_Online_create> creator;

  void create() override;
  void endStep() override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;

  // The three lines under the choices.
  std::vector<std::string> description() const;

 private:
  void takeChoicePress();
  void drawChoice(qv::Canvas& canvas, double dx, const std::string& label, qv::SpriteId picture, int frame) const;

  qv::SpriteId lettering_ = qv::kNoSprite;
  qv::SpriteId privacy_spr = qv::kNoSprite;
  qv::SpriteId rules_spr = qv::kNoSprite;
  qv::SpriteId players_spr = qv::kNoSprite;
};

// The next number of players as the choice is tapped: 4, 3, 2, then 4 again.
int Dominoes_Online_nextMaxPlayers(int maxPlayers);

}  // namespace qv::game
