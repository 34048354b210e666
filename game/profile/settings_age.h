#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/ui/popup.h"

namespace qv::game {

// The age of the settings pop-up (GUI layer), with what it means below it. Every change is
// kept in 3..99 and stored in the profile at once.
class Settings_age : public qv::Entity {
 public:
  static constexpr int kMinAge = 3;
  static constexpr int kMaxAge = 99;
  static constexpr double kYearsBelow = 80;
  static constexpr double kPrivacyBelow = 120;

  int age = 0;

  void create() override;
  void drawGui(qv::Canvas& canvas) override;
  void draw(qv::Canvas&) override {}
  // Adds `delta` (an arrow's step), clamps and stores.
  void change(int delta);
};

// An arrow beside the age: a press inside it changes the age by `step`.
class Settings_age_arrow : public qv::Entity {
 public:
  qv::Ref<Settings_age> age;
  // The pop-up it belongs to: the arrow waits while that one waits behind another.
  qv::Ref<Popup> owner;

  void create() override;
  void step() override;
  void drawGui(qv::Canvas& canvas) override;
  void draw(qv::Canvas&) override {}

 protected:
  virtual int delta() const = 0;
};

class Settings_age_add : public Settings_age_arrow {
 public:
  void create() override;

 protected:
  int delta() const override { return 1; }
};

class Settings_age_less : public Settings_age_arrow {
 protected:
  int delta() const override { return -1; }
};

}  // namespace qv::game
