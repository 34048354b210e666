#pragma once
// The Online screen's refresh button: the plain refresh button's 30 s count, which runs only while
// no search is out; a press brings the next search forward to the next frame.

#include "game/online/online_rooms_search.h"

namespace qv::game {

class Dominoes_Online_refresh : public OnlineRooms_search_refresh {
 public:
  void create() override;
  void draw(qv::Canvas& canvas) override;

 protected:
  void onPress() override;

 private:
  qv::SpriteId lettering_ = qv::kNoSprite;
};

}  // namespace qv::game
