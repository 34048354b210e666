#pragma once
// What the two scoring pop-ups of a finished hand share: a snapshot of every seat taken when the
// hand ended, drawn as a score sheet (a title, then per seat its badge, nickname, the tiles left
// face up, its score and the round's gain, the winner's row lit), the point toward which the
// losers' tiles or totals fly, and the next All Fives round.

#include <map>
#include <string>
#include <vector>

#include "game/match/review_link.h"
#include "game/match/score_sheet_layout.h"
#include "game/rules/hand_end.h"
#include "game/rules/match_state.h"
#include "game/rules/tile_list.h"
#include "game/ui/popup_system.h"

namespace qv::game {

class Dominoes_controller;

struct PlayerSnapshot {
  qv::SpriteId spr = qv::kNoSprite;
  std::string nickname;
  int points = 0;
  rules::TileList hand_list;
};

class Popup_Dominoes_handScore : public Popup_system {
 public:
  static constexpr double kScoreScale = 0.6;
  static constexpr double kTotalScale = 0.8;
  // The table behind the sheet is darkened so that the sheet reads on its own.
  static constexpr double kBackdropAlpha = 0.55;
  // Kept clear between the seats at the top and the sheet, when the GUI is tall enough.
  static constexpr double kBelowSeats = 10;
  // The hand ended: the rows show in place for this long, then the counting starts.
  static constexpr int kShowFrames = 45;
  static constexpr int kFlyFrames = 15;
  static constexpr int kAfterGainFrames = 30;

  std::vector<std::string> list_order;
  std::map<std::string, PlayerSnapshot> map_players;
  std::string roundWinner;
  double goToWinner_x = 0;
  double goToWinner_y = 0;

  // The "Review" button stands this far under the sheet.
  static constexpr double kReviewBelowSheet = 16;

  void create() override;
  // While its review is open the sheet waits where it is, its counting held.
  void beginStep() override;
  void step() override;
  void timer(int slot) override;
  void drawGui(qv::Canvas& canvas) override;
  // The centre of the "Review" button: under the sheet, and under the table's objective line when
  // that shows below the sheet, so that the button covers no text.
  double reviewY() const;
  // The sheet comes to rest under the seats of the new layout, as it would have opened there.
  void guiResized(const GuiResize& resize) override;

  // The sheet as it lies now.
  ScoreSheetLayout sheet() const;
  // The sheet's title in the chosen language.
  std::string sheetTitle() const;
  // Whether row `row` is shown as the round's winner now.
  bool rowLit(int row) const { return row == winnerRow_ && winnerShown(); }
  // "+15" on the winner's row once the round's points are added, "" elsewhere and before.
  std::string gainText(int row) const;

 protected:
  static constexpr int kSnapshotTimer = kFirstFreeTimer;
  static constexpr int kTimer1 = kFirstFreeTimer + 1;
  static constexpr int kTimer2 = kFirstFreeTimer + 2;
  static constexpr int kTimer3 = kFirstFreeTimer + 3;
  static constexpr int kTimer4 = kFirstFreeTimer + 4;
  static constexpr int kTimer5 = kFirstFreeTimer + 5;

  // The seat that takes the round and what it gains, from the state the hand ended in.
  virtual rules::RoundScore roundScore(const rules::MatchState& ended) const = 0;
  // What the rows show at this moment of the sequence.
  virtual void drawRowContent(qv::Canvas& canvas, const ScoreSheetRow& row, int index, const PlayerSnapshot& player) = 0;
  virtual const char* titleKey() const = 0;
  // Whether the sheet names the winner yet.
  virtual bool winnerShown() const { return true; }

  // The winner's snapshot and seat gain the round's points.
  void addGain();
  // Under All Fives: the next round, opened by the round winner.
  void dealNextRound();
  int winnerRow() const { return winnerRow_; }
  ScoreSheetRow rowOf(const ScoreSheetLayout& layout, int index) const;
  // Fraction of a running timer's frames already gone (0 at its start, 1 when it fires).
  double progressOf(int slot, int frames) const;
  // The tiles left in a row, face up, closed up by `gather` (1: all on the first), each moved
  // `toward` of the way to (tx, ty).
  void drawTiles(qv::Canvas& canvas, const rules::TileList& tiles, const ScoreSheetRow& row, double gather,
                 double toward, double tx, double ty) const;
  // Once the snapshot has been taken.
  virtual void onSnapshot() {}
  void drawNumber(qv::Canvas& canvas, double atX, double atY, int value, double scale) const;
  rules::Rules rules_ = rules::Rules::Draw;

 private:
  void takeSnapshot();
  void placeBelowSeats();
  void drawRowFrame(qv::Canvas& canvas, const ScoreSheetRow& row, int index, const PlayerSnapshot& player) const;

  ReviewLink review_;
  int winnerRow_ = -1;
  int gain_ = 0;
  bool gainAdded_ = false;
  bool sequenceStarted_ = false;
  qv::SpriteId ring_ = qv::kNoSprite;
  qv::SpriteId tileBody_ = qv::kNoSprite;
  qv::SpriteId tileFace_ = qv::kNoSprite;
  qv::FontId numbers_ = qv::kNoFont;
};

}  // namespace qv::game
