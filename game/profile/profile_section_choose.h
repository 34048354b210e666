#pragma once

#include <string>

#include "game/profile/profile_section_move.h"

namespace qv::game {

// What the avatar choices share: they come in from beyond the right edge, and each removes
// itself as soon as it has slid back past the place it came from.
class ProfileSection_choice : public ProfileSection_move {
 public:
  double startX = 0;

  void create() override;
  void step() override;

 protected:
  // A press on the choice, with no pop-up open.
  virtual void choose() = 0;
};

// One default avatar: choosing it drops the player's own picture and names the avatar as the
// photo, locally and in the public record.
class ProfileSection_choose_default : public ProfileSection_choice {
 public:
  std::string avatar;

  void setAvatar(std::string name, double scale);

 protected:
  void choose() override;
};

// The gallery: choosing it asks the device for a picture.
class ProfileSection_choose_gallery : public ProfileSection_choice {
 public:
  void create() override;

 protected:
  void choose() override;
};

}  // namespace qv::game
