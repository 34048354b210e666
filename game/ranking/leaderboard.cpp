#include "game/ranking/leaderboard.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"

namespace qv::game {
namespace {

const char* periodKey(const std::string& period) {
  if (period == "MONTH") return "leaderboard_period_month";
  if (period == "TOTAL") return "leaderboard_period_year";
  return "leaderboard_period_week";
}

}  // namespace

std::string Leaderboard_lineOf(const LeaderboardItem& item) {
  const auto* row = std::get_if<LeaderboardRow>(&item);
  if (!row) return "...";
  std::string line = std::to_string(row->userPlace) + ". " + row->userName + "  " +
                     std::to_string(row->userRating);
  if (row->rating_update_dif > 0) line += "  (+" + std::to_string(row->rating_update_dif) + ")";
  if (row->rating_update_dif < 0) line += "  (" + std::to_string(row->rating_update_dif) + ")";
  return line;
}

void Leaderboard::create() {
  Popup_ok::create();
  persistent = true;
}

void Leaderboard::takeRows(const LeaderboardItems& rows) {
  items_ = rows;
  title = Trans(periodKey(period));
  text.clear();
  for (const auto& item : items_) {
    if (!text.empty()) text += "\n";
    text += Leaderboard_lineOf(item);
  }
}

void Leaderboard_showRows(Game& game, const LeaderboardItems& items, const std::string& period,
                          const std::string& location) {
  Ref<Leaderboard> board = game.world().find<Leaderboard>();
  if (!board) board = game.create<Leaderboard>(0, 0);
  board->period = period;
  board->location = location;
  board->takeRows(items);
}

bool Leaderboard_isOpen(Game& game) { return game.world().exists<Leaderboard>(); }

std::string Leaderboard_location(Game& game) {
  const Ref<Leaderboard> board = game.world().find<Leaderboard>();
  return board ? board->location : std::string();
}

void Leaderboard_closeAll(Game& game) { game.world().destroyAll<Leaderboard>(); }

}  // namespace qv::game
