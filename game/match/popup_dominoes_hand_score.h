#pragma once
// What the two scoring pop-ups of a finished hand share: a snapshot of every seat taken when the
// hand ended, one row per seat (picture, nickname, score, the tiles left and their pip total), the
// point toward which the losers' tiles or totals fly, and the next All Fives round.

#include <map>
#include <string>
#include <vector>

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
  static constexpr double kRowStep = 150;
  static constexpr double kNicknameX = -10;
  static constexpr double kNicknameY = -260;
  static constexpr double kPictureX = -120;
  static constexpr double kPictureY = -190;
  static constexpr double kPictureScale = 0.6;
  static constexpr double kScoreX = -100;
  static constexpr double kScoreScale = 0.6;
  static constexpr double kTilesY = -170;
  static constexpr double kTileStep = 25;
  static constexpr double kTileScale = 0.1;
  static constexpr double kTotalX = 20;
  // The glyph strip of the table's numbers is small: at 0.42 a total would not be readable.
  static constexpr double kTotalScale = 0.8;
  static constexpr double kFlyToX = -110;
  static constexpr double kFlyToY = -190 - 20;
  // The panel fits four rows; with fewer it is shorter and the rows keep to its middle.
  static constexpr double kPanelBeyondRows = 308;
  // The hand ended: the rows show in place for this long, then the counting starts.
  static constexpr int kShowFrames = 45;
  static constexpr int kFlyFrames = 15;
  static constexpr int kAfterGainFrames = 30;

  std::vector<std::string> list_order;
  std::map<std::string, PlayerSnapshot> map_players;
  std::string roundWinner;
  double goToWinner_x = 0;
  double goToWinner_y = 0;

  void create() override;
  void step() override;
  void timer(int slot) override;
  void drawGui(qv::Canvas& canvas) override;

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
  virtual void drawRowContent(qv::Canvas& canvas, int row, const PlayerSnapshot& player) = 0;

  // The winner's snapshot and seat gain the round's points.
  void addGain();
  // Under All Fives: the next round, opened by the round winner.
  void dealNextRound();
  int winnerRow() const { return winnerRow_; }
  // The GUI point of row `row` at an offset from the pop-up's centre.
  double rowY(int row, double offset) const { return y + offset + kRowStep * row + rowsShift_; }
  // Fraction of a running timer's frames already gone (0 at its start, 1 when it fires).
  double progressOf(int slot, int frames) const;
  // The tiles left in a row, laid from `fromX` `step` apart, each moved `toward` of the way to (tx, ty).
  void drawTiles(qv::Canvas& canvas, const rules::TileList& tiles, double fromX, double step, double rowTop,
                 double toward, double tx, double ty) const;
  // Once the snapshot has been taken.
  virtual void onSnapshot() {}
  void drawNumber(qv::Canvas& canvas, double atX, double atY, int value, double scale) const;
  rules::Rules rules_ = rules::Rules::Draw;

 private:
  void takeSnapshot();
  void drawRowFrame(qv::Canvas& canvas, int row, const PlayerSnapshot& player) const;

  int winnerRow_ = -1;
  double rowsShift_ = 0;
  bool sequenceStarted_ = false;
  qv::SpriteId ring_ = qv::kNoSprite;
  qv::SpriteId tileBody_ = qv::kNoSprite;
  qv::FontId numbers_ = qv::kNoFont;
};

}  // namespace qv::game
