#pragma once

#include <string>

#include "engine/core/entity.h"

namespace qv::game {

// The player badge: a photo inside the badge ring, the nickname beside it and the country flag
// at its top-right corner. `sprite` is the photo; the ring (`badge_spr`) gives the badge its box,
// scaled by the entity's xscale / yscale. Drawn in the room; PlayerProfile_gui on the GUI layer.
class PlayerProfile : public qv::Entity {
 public:
  // Where the nickname goes.
  static constexpr int kLeft = 0;
  static constexpr int kAbove = 1;
  static constexpr int kRight = 2;
  static constexpr int kBelow = 3;
  static constexpr double kPhotoInset = 30;
  static constexpr double kNicknameGap = 10;
  static constexpr double kNicknameDrop = 20;
  static constexpr double kFlagInset = 25;
  static constexpr double kFlagScale = 0.6;

  std::string uid;
  std::string myUid = "noone";
  std::string nickname;
  bool sprite_ok = false;
  qv::SpriteId spr_flag = qv::kNoSprite;
  int draw_dir = kBelow;
  qv::FontId font = qv::kNoFont;
  double w = 100;
  double h = 100;
  bool draw_nickname = true;
  bool draw_photo = true;
  bool draw_nickname_me = true;
  qv::SpriteId badge_spr = qv::kNoSprite;

  void create() override;
  void draw(qv::Canvas& canvas) override;

  // The text beside the badge: "you" in the chosen language for the local player.
  std::string shownName() const;

 protected:
  void drawBadge(qv::Canvas& canvas) const;
};

class PlayerProfile_gui : public PlayerProfile {
 public:
  void draw(qv::Canvas&) override {}
  void drawGui(qv::Canvas& canvas) override;
};

}  // namespace qv::game
