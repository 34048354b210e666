#pragma once

#include <functional>

#include "engine/core/entity.h"
#include "game/ui/attached_parrent.h"

namespace qv::game {

// The camera mark on the picture's corner: a picture only (the picture takes the press).
class ProfileSection_edit_pic : public attached_parrent {};

// A button that rides on the profile picture and waits while the picture is away from home.
class ProfileSection_attachedButton : public attached_parrent {
 public:
  void step() override;

 protected:
  virtual void press() = 0;
};

// Opens the help video in the system browser.
class ProfileSection_Help : public ProfileSection_attachedButton {
 protected:
  void press() override;
};

// Opens the maker's social page.
class ProfileSection_Facebook : public ProfileSection_attachedButton {
 protected:
  void press() override;
};

// Opens the age setting; opens it by itself, once the way is clear, while the profile lacks any
// of the settings keys.
class ProfileSection_setting : public ProfileSection_attachedButton {
 public:
  static constexpr int kAutoOpenTimer = 0;
  static constexpr int kAutoOpenPollFrames = 30;

  void create() override;
  void timer(int slot) override;

 protected:
  void press() override;
};

// Shows the maker's contact address in a pop-up.
class ProfileSection_email : public qv::Entity {
 public:
  static constexpr double kPopupHeight = 656;

  void create() override;
  void step() override;
};

// Opens the leaderboard through the opener set with ProfileSection_setLeaderboardOpener; until
// the leaderboard sets one, a press only clicks.
class ProfileSection_statistics : public qv::Entity {
 public:
  void create() override;
  void step() override;
};

using LeaderboardOpener = std::function<void(qv::Game&)>;
void ProfileSection_setLeaderboardOpener(qv::Game& game, LeaderboardOpener opener);

}  // namespace qv::game
