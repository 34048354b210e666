#pragma once
// The pop-up the rule choice opens on its way to the stage list. Its offer to be found online while
// playing against the CPU comes with online play; until then it has no behaviour of its own and
// leaves with the rule-choice screen.

#include "game/ui/popup.h"

namespace qv::game {

class Dominoes_Online_Matchmaking_waiting_popup : public Popup {};

}  // namespace qv::game
