#pragma once
// The leaderboard pop-up: a ranking of one period and location, one line per row.

#include <string>

#include "game/ranking/leaderboard_rows.h"
#include "game/ui/popup_ok.h"

namespace qv::game {

class Leaderboard : public Popup_ok {
 public:
  std::string period = "WEEK";
  std::string location;  // "" worldwide

  void create() override;
  // Drops the old list and takes `rows`.
  void takeRows(const LeaderboardItems& rows);
  const LeaderboardItems& rows() const { return items_; }

 private:
  LeaderboardItems items_;
};

// One line of the list: "12. name  345", or "..." for a separator.
std::string Leaderboard_lineOf(const LeaderboardItem& item);

}  // namespace qv::game
