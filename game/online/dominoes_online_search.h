#pragma once
// The Online screen's search by code: the plain filter button's locking, a room-code box instead
// of the system dialog. The box's text becomes the list's search; an empty box lists the public
// rooms again.

#include "engine/core/ref.h"
#include "game/online/online_rooms_search.h"

namespace qv::game {

class Popup_textBox_code;

class Dominoes_Online_search : public OnlineRooms_search_filter {
 public:
  // The room-code box's callback.
  static constexpr int kCodeEntered = 0;
  static constexpr double kBoxHeight = 620;

  qv::Ref<Popup_textBox_code> box;

  void create() override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;

 protected:
  void onPress() override;

 private:
  qv::SpriteId lettering_ = qv::kNoSprite;
};

}  // namespace qv::game
