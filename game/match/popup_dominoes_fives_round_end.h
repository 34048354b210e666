#pragma once

#include "game/match/popup_dominoes_hand_score.h"

namespace qv::game {

// All Fives, a hand emptied: every hand's tiles fly to the round winner, who gains their pip total
// rounded to five; then the next round is dealt, opened by the winner.
class Popup_Dominoes_Fives_roundEnd : public Popup_Dominoes_handScore {
 public:
  void timer(int slot) override;

 protected:
  rules::RoundScore roundScore(const rules::MatchState& ended) const override { return rules::Dominoes_Fives_roundEnd_score(ended); }
  void drawRowContent(qv::Canvas& canvas, const ScoreSheetRow& row, int index, const PlayerSnapshot& player) override;
  const char* titleKey() const override { return "sheet_round_title"; }
  void onGoing() override { dealNextRound(); }

 private:
  bool tilesShown_ = true;
};

}  // namespace qv::game
