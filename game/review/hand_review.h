#pragma once
// The review of recorded hands, over whatever screen is open: every seat's hand as it was dealt,
// face up, the hand replayed step by step (each draw, play and pass, who made it and what it
// scored) with step back / play / step forward and a slider, the board laid out as the table lays
// it out. It closes on its close button or the back key; whoever opened it carries on then.

#include <optional>
#include <string>
#include <vector>

#include "game/history/hand_replay.h"
#include "game/history/match_record.h"
#include "game/review/review_layout.h"
#include "game/ui/popup.h"

namespace qv::game {

class Hand_review : public Popup {
 public:
  // In front of every other pop-up: it covers the one it was opened from.
  static constexpr int kDepth = Popup::kDepth - 100;
  // Playing moves on one step this often.
  static constexpr int kPlayFrames = 24;
  // The review covers what it was opened over: the table's own tiles would read as the replay's.
  static constexpr double kBackdropAlpha = 1.0;

  // Opens the review of the match's hands at the start of hand `hand`. Hands that cannot be
  // replayed are left out with a log line; none is opened when no hand can be.
  static qv::Ref<Hand_review> open(qv::Game& game, const std::vector<history::HandRecord>& hands,
                                   std::vector<std::string> nicknames, int hand);
  // The same for a match of the history, which can then be exported.
  static qv::Ref<Hand_review> openMatch(qv::Game& game, const history::MatchRecord& match);

  void create() override;
  void step() override;
  void drawGui(qv::Canvas& canvas) override;
  bool takeBack() override;

  int handCount() const { return static_cast<int>(hands_.size()); }
  int handIndex() const { return hand_; }
  int stepCount() const { return hands_.empty() ? 0 : static_cast<int>(current().steps.size()); }
  int stepIndex() const { return step_; }
  bool playing() const { return playing_; }
  const history::HandReplay& current() const { return hands_[static_cast<std::size_t>(hand_)]; }
  const history::ReplayStep& currentStep() const { return current().steps[static_cast<std::size_t>(step_)]; }
  const std::string& nicknameOf(int seat) const;

  void showHand(int hand);
  void seek(int step);
  void stepForward() { seek(step_ + 1); }
  void stepBack() { seek(step_ - 1); }
  void setPlaying(bool on);
  // The line under the board: what the shown step did.
  std::string caption() const;
  // The board of the shown step, as drawn.
  const review::ReviewBoard& board() const { return board_; }
  review::ReviewLayout layout() const;
  // Saves the match as a file of its own in the data folder; its name, "" when it failed.
  std::string exportMatch();

 private:
  void handlePress();
  void relayBoard();
  void drawSeatRow(qv::Canvas& canvas, const review::Box& row, int seat) const;
  void drawBoard(qv::Canvas& canvas) const;
  void drawControls(qv::Canvas& canvas, const review::ReviewLayout& layout) const;
  void drawTile(qv::Canvas& canvas, rules::Tile tile, double x, double y, int angle, double scale, double opacity) const;

  std::vector<history::HandReplay> hands_;
  std::vector<std::string> nicknames_;
  std::optional<history::MatchRecord> match_;
  int hand_ = 0;
  int step_ = 0;
  bool playing_ = false;
  int playLeft_ = 0;
  bool dragging_ = false;
  // What the last export did, shown over the board.
  std::string exported_;
  review::ReviewBoard board_;
  double boardForWidth_ = -1;
  double boardForHeight_ = -1;
  qv::SpriteId body_ = qv::kNoSprite;
  qv::SpriteId face_ = qv::kNoSprite;
  qv::SpriteId glow_ = qv::kNoSprite;
  qv::SpriteId marker_ = qv::kNoSprite;
};

}  // namespace qv::game
