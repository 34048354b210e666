#pragma once
// The leaderboard pop-up: one ranking of the score service (a period, worldwide or the player's
// country) as a scroll list of rows, with the period tabs, the location switch and OK.

#include <array>
#include <string>

#include "engine/core/ref.h"
#include "game/ranking/leaderboard_buttons.h"
#include "game/ranking/leaderboard_rows.h"
#include "game/ui/popup_scroll.h"

namespace qv::game {

class Leaderboard_holder;

// Signal kClose slides it out; kScrollToOwn (also sent when it reaches the centre) brings the
// player's own row to the middle of the list. It waits, hidden, behind any other pop-up that
// shows and, in addition, for as long as a points pop-up exists: the points go first.
class Leaderboard : public popup_scroll {
 public:
  static constexpr int kScrollToOwn = kArrived;
  static constexpr double kScrollWidth = 491;
  static constexpr double kScrollHeight = 545;
  static constexpr double kScrollAboveCentre = 40;
  static constexpr double kTabSpacing = 160;
  static constexpr double kTabsBelowTitle = 15;
  static constexpr double kButtonsApart = 125;
  static constexpr const char* kPeriods[3] = {"WEEK", "MONTH", "TOTAL"};

  std::array<qv::Ref<Leaderboard_period>, 3> tabs;
  qv::Ref<LeaderboardLocationButton> locationButton;
  qv::Ref<Leaderboard_ok> okButton;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void destroyed() override;
  // Back closes it as OK does.
  bool takeBack() override;

  // Drops the old rows and shows `items` in their place, then scrolls to the own row.
  void takeRows(const LeaderboardItems& items);
  // Removes every row and separator at once (a new ranking has been asked for).
  void clearRows();
  // The rows shown, as values.
  const LeaderboardItems& rows() const { return items_; }

  // The selected tab's key, and the location button's.
  std::string periodKey() const;
  std::string locationKey() const;
  // Marks the tab of `period` selected (a reply for it came in).
  void selectPeriod(const std::string& period);
  // A press on a tab or the location button: clears the list and asks for that ranking.
  void choosePeriod(const std::string& period);
  void chooseLocation(const std::string& location);

  // The list offset that brings the own row to the middle, before the scroll clamps it; 0
  // without an own row.
  double ownRowTarget() const;

 protected:
  void arrived() override;

 private:
  void makeButtons();
  void placeButtons();
  void scrollToOwnRow();
  void refreshScroll();
  bool pointsPopupExists() const;

  LeaderboardItems items_;
};

}  // namespace qv::game
