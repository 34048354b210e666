#pragma once
// The daily reward: a scroll pop-up with the ten days of the schedule, today's row highlighted,
// whose reward is delivered as soon as it opens.

#include <cstdint>

#include "engine/core/ref.h"
#include "game/ui/popup_scroll.h"
#include "game/ui/scroll_holder.h"
#include "game/ui/tween.h"

namespace qv::game {

class DailyReward_ok;

class DailyReward : public popup_scroll {
 public:
  static constexpr const char* kStreakFile = "DailyReward.dat";
  static constexpr double kScrollWidth = 491;
  static constexpr double kScrollHeight = 345;
  static constexpr double kScrollBelowCentre = 40;
  static constexpr double kLetteringBelowTitle = 10;
  static constexpr double kLetteringScale = 0.7;
  static constexpr double kRewardBelowTitle = 130;
  static constexpr double kRewardScale = 0.9;
  static constexpr double kHeadersAbove = 165;
  static constexpr double kDayHeaderLeft = 170;
  static constexpr double kRewardHeaderRight = 70;

  int day = 0;  // today's row of the schedule
  std::int64_t value = 0;
  qv::FontId font = qv::kNoFont;
  qv::Ref<DailyReward_ok> ok;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void drawGui(qv::Canvas& canvas) override;
  void destroyed() override;

 protected:
  void arrived() override;

 private:
  // Counts today into the streak file and returns the streak's count (0 on its first day).
  int countToday();
  void makeRows();

  qv::SpriteId lettering_ = qv::kNoSprite;
  bool arrived_ = false;
  double rewardScale_ = 0;
};

// One day of the schedule in the list.
class DailyReward_holder : public Scroll_holder_GUI {
 public:
  static constexpr double kDayLeft = 70;
  static constexpr double kDayScale = 0.4;
  static constexpr double kRewardLeft = 310;
  static constexpr double kRewardScale = 0.6;

  int day_num = 0;
  std::int64_t value = 0;
  qv::FontId font = qv::kNoFont;

  void drawInWindow(qv::Canvas& canvas) override;
};

// The pop-up's OK button, one layer in front of it.
class DailyReward_ok : public qv::Entity {
 public:
  static constexpr double kPressRadius = 70;
  // The OK picture is made for pop-ups that draw it at about half size.
  static constexpr double kPictureScale = 0.55;

  qv::Ref<DailyReward> owner;

  void create() override;
  void step() override;
  void endStep() override;
  void draw(qv::Canvas&) override {}  // a GUI entity: nothing in the room
  void drawGui(qv::Canvas& canvas) override;

 private:
  TweenClocks tween_;
  double scale_ = 0.9;
};

}  // namespace qv::game
