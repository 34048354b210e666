#pragma once

#include <string>
#include <vector>

#include "game/match/review_link.h"
#include "game/rules/match_state.h"
#include "game/ui/popup_ok.h"

namespace qv::game {

class Dominoes_controller;

// The match is over: after a moment in which the final board stays in view, the winner's picture
// and nickname, whether the local player won or lost, every seat's final total, the leaderboard
// points of the match, and on OK the way on (against the CPU: the won stage recorded, back to the
// stage list).
class Popup_Dominoes_winner : public Popup_ok {
 public:
  // Tall enough for the title, the outcome, the winner, four totals and the OK button one under
  // the other.
  static constexpr double kHeight = 1000;
  static constexpr double kTitleInset = 20;
  static constexpr double kOutcomeBelowTop = 185;
  static constexpr double kPictureBelowTop = 330;
  static constexpr double kPictureWidth = 200;
  static constexpr double kPictureInset = 22;
  static constexpr double kNicknameBelowTop = 465;
  static constexpr double kTotalsHeadBelowTop = 535;
  static constexpr double kTotalsBelowTop = 585;
  static constexpr double kTotalsStep = 44;
  static constexpr double kTotalsHalfWidth = 210;
  // The final board stays in view this long before the pop-up slides in.
  static constexpr int kBoardShownFrames = 60;

  struct FinalTotal {
    std::string uid;
    std::string nickname;
    // The score under All Fives; the pips left in hand under Draw and Block.
    int value = 0;
  };

  // The winner's player id; the creator sets it at once.
  std::string uid;
  std::string nickname;
  qv::SpriteId spr_profile = qv::kNoSprite;
  bool imOnline = false;
  bool localWon = false;
  rules::Rules rules = rules::Rules::Draw;
  // Every seat in seat order, taken once the winner is known.
  std::vector<FinalTotal> totals;

  // The "Review" button, under the OK button.
  static constexpr double kReviewAboveBottom = 75;

  void create() override;
  // While its review is open the pop-up waits, hidden.
  void beginStep() override;
  void step() override;
  void timer(int slot) override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;

  // The line under the title: won or lost, in the chosen language.
  std::string outcomeText() const;
  // The heading of the totals: points or pips left.
  std::string totalsHeading() const;
  // Still holding back so that the final board shows.
  bool holding() const { return holdLeft_ > 0; }

 private:
  static constexpr int kReportTimer = kFirstFreeTimer;

  void report();
  void takeTotals();
  void recordInHistory(const Dominoes_controller& controller, int leaderboardPoints) const;
  void goOn();
  void drawTotals(qv::Canvas& canvas, double top) const;

  ReviewLink review_;
  int holdLeft_ = kBoardShownFrames;
  qv::SpriteId lettering_ = qv::kNoSprite;
  qv::SpriteId ring_ = qv::kNoSprite;
};

}  // namespace qv::game
