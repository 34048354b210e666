#pragma once

#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class keyboard;

// The nickname under the profile picture and its edit mark (the entity itself). A press starts
// the entry through the toolkit's keyboard; a second press, Enter or Done finishes it, and the
// finished nickname is stored and published.
class ProfileSection_name : public qv::Entity {
 public:
  static constexpr int kTextChanged = 0;
  static constexpr int kFinished = 1;
  static constexpr int kBlinkTimer = 0;
  static constexpr int kBlinkFrames = 3;
  static constexpr double kScale = 0.5;

  std::string nickname;
  bool editing = false;
  // The nickname's centre: the picture's x, the entity's start y.
  double textX = 0;
  double textY = 0;
  qv::Ref<keyboard> entry;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;
  void destroyed() override;

 private:
  void startEditing();
  void finish();
  void placeMark();
  double textWidth() const;
  qv::TextStyle textStyle() const;
  bool pressedOnText() const;
};

}  // namespace qv::game
