#pragma once

#include "game/ui/popup_ask.h"

namespace qv::game {

// Offers the unfinished match: yes resumes it with its last move shown again, no deletes it and
// opens the rule choice.
class Popup_lastMatch : public Popup_ask {
 public:
  static constexpr double kHeight = 656;

  void create() override;
  void signal(int number) override;
  // Back only closes the offer: the saved match stays for the next visit.
  bool takeBack() override;
};

}  // namespace qv::game
