#pragma once

#include "engine/core/ref.h"
#include "game/ui/popup_ask.h"
#include "game/ui/popup_ok.h"

namespace qv::game {

class Settings_age;
class Settings_age_add;
class Settings_age_less;

// "Your Age?": the age with its two arrows. The settings keys the profile lacks are added as
// it opens and again on OK; when it goes it asks to confirm the age.
class Popup_Settings : public Popup_ok {
 public:
  static constexpr double kHeight = 656;
  static constexpr double kAgeAbove = 125;
  static constexpr double kArrowSide = 100;

  qv::Ref<Settings_age> age;
  qv::Ref<Settings_age_add> add;
  qv::Ref<Settings_age_less> less;

  void create() override;
  void step() override;
  void signal(int number) override;

 protected:
  void onGoing() override;

 private:
  void placeAgeEntities();
};

// Is this the age? OK closes it; NO opens the age pop-up again.
class Popup_Settings_confimation : public Popup_ask {
 public:
  static constexpr double kHeight = 656;
  // The age at double size: any higher and the panel's border cuts through it.
  static constexpr double kAgeAbove = 205;
  static constexpr double kAgeScale = 2;
  static constexpr double kQuestionAbove = 100;

  int shownAge = 0;

  void create() override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;
};

}  // namespace qv::game
