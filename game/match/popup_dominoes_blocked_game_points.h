#pragma once

#include <vector>

#include "game/match/popup_dominoes_hand_score.h"

namespace qv::game {

// No one can play: every seat's pips are counted and the lowest total takes the hand (the first
// seat of equal totals). Under All Fives the others' totals fly to the winner, who gains them
// rounded to five, and the next round is dealt; otherwise the winner pop-up names the winner.
class Popup_Dominoes_blockedGame_points : public Popup_Dominoes_handScore {
 public:
  static constexpr int kTotalsShownFrames = 60;

  // Each seat's pip total in hand, by seat number.
  std::vector<int> list_results;
  bool draw_results = false;
  bool draw_dominoes = true;
  bool fives_goingToAdd = false;

  void timer(int slot) override;

 protected:
  rules::RoundScore roundScore(const rules::MatchState& ended) const override { return rules::Dominoes_blockedGame_score(ended); }
  void drawRowContent(qv::Canvas& canvas, const ScoreSheetRow& row, int index, const PlayerSnapshot& player) override;
  const char* titleKey() const override { return "sheet_blocked_title"; }
  // The winner is named once the pips are counted.
  bool winnerShown() const override { return !draw_dominoes; }
  void onSnapshot() override;
  void onGoing() override;
};

}  // namespace qv::game
