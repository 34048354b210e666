#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/ui/popup_ask.h"

namespace qv::game {

// Asks before a back key leaves a running match: yes goes to `room_`, no stays at the table.
// Pop-ups that stepped aside for it (the boneyard panel) wait hidden until it is answered.
class Popup_leaveMatch : public Popup_ask {
 public:
  static constexpr double kHeight = 656;

  std::string room_;

  void create() override;
  void signal(int number) override;

 protected:
  void onGoing() override;

 private:
  std::vector<qv::Ref<Popup>> heldBack_;
};

}  // namespace qv::game
