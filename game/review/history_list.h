#pragma once
// The match history as a scrolling list, newest first, with a filter by rules: each row the date,
// the rules, the stage or room, the seats and how the match ended. A tap on a row opens the review
// of that match; a drag scrolls.

#include <optional>
#include <vector>

#include "engine/core/entity.h"
#include "game/history/history_file.h"

namespace qv::game {

// Matches to list instead of the history file (a file opened with --replay). It lives as long as
// the program.
class History_replaySource : public qv::Entity {
 public:
  history::MatchHistory history;
  // Its one match is opened at once.
  bool openFirst = false;
  void create() override { persistent = true; }
};

class History_list : public qv::Entity {
 public:
  static constexpr double kFilterY = 215;
  static constexpr double kFilterHeight = 56;
  static constexpr double kListTop = 260;
  static constexpr double kListBottom = 1250;
  static constexpr double kRowHeight = 118;
  static constexpr double kRowInset = 30;
  // A press that moves less than this is a tap.
  static constexpr double kTapSlop = 14;

  // The matches listed; their hands are read when one is opened.
  history::HistoryIndex history;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

  // The shown matches' indices into the history, newest first.
  const std::vector<std::size_t>& shown() const { return shown_; }
  void setFilter(std::optional<rules::Rules> rules);
  std::optional<rules::Rules> filter() const { return filter_; }
  // The shown row at room y, -1 for none.
  int rowAt(double roomY) const;
  double scroll() const { return scroll_; }
  void scrollTo(double offset);
  double maxScroll() const;
  // Opens the review of the shown row; a match whose hands cannot be read opens nothing (a log line).
  void openRow(int row);

 private:
  void handlePointer();
  double filterX(int chip) const;
  void drawRow(qv::Canvas& canvas, const history::MatchRecord& match, double top) const;

  bool openFirst_ = false;
  std::optional<rules::Rules> filter_;
  std::vector<std::size_t> shown_;
  double scroll_ = 0;
  bool pressing_ = false;
  bool dragged_ = false;
  double pressY_ = 0;
  double pressScroll_ = 0;
};

}  // namespace qv::game
