/*
 * Moves x in shrinking steps: towards goX 0 it runs 100, 80, 64.
 */
#include "game/profile/profile_section_move.h"

namespace qv::game {

void ProfileSection_move::step() {
  if (timerActive(kStartDelayTimer)) return;
  x += (goX - x) / kEase;
}

}  // namespace qv::game
