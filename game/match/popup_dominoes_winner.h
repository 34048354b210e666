#pragma once

#include <string>

#include "game/ui/popup_ok.h"

namespace qv::game {

// The match is over: the winner's picture and nickname, the leaderboard points of the match, and
// on OK the way on (against the CPU: the won stage recorded, back to the stage list).
class Popup_Dominoes_winner : public Popup_ok {
 public:
  // Tall enough for the title, the nickname, the picture and the OK button one under the other.
  static constexpr double kHeight = 760;
  static constexpr double kTitleInset = 20;
  static constexpr double kNicknameAbove = 200;
  static constexpr double kPictureAbove = 40;
  static constexpr double kPictureWidth = 277;
  static constexpr double kPictureInset = 30;

  // The winner's player id; the creator sets it at once.
  std::string uid;
  std::string nickname;
  qv::SpriteId spr_profile = qv::kNoSprite;
  bool imOnline = false;

  void create() override;
  void timer(int slot) override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;

 private:
  static constexpr int kReportTimer = kFirstFreeTimer;

  void report();
  void goOn();

  qv::SpriteId lettering_ = qv::kNoSprite;
  qv::SpriteId ring_ = qv::kNoSprite;
};

}  // namespace qv::game
