/*
 * Shows one ranking at a time as scroll rows and asks for another when a tab or the location
 * button is pressed. The pop-up owns its rows and buttons as separate entities, so it places the
 * buttons in each step and destroys both itself. A press clears the list and sends a request;
 * Leaderboard_showRows later fills the open board, or makes one if none exists. The rows are held
 * twice, as values in items_ and as entities in list, and the two must keep the same order because
 * the own row's position is worked out from its index in items_.
 */
#include "game/ranking/leaderboard.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/ranking/leaderboard_holder.h"
#include "game/ranking/leaderboard_popup_points.h"
#include "game/ranking/online_points_controller.h"
#include "game/services/sound_adapter.h"
#include "game/ui/scroll.h"

namespace qv::game {
namespace {

// An item that is not a LeaderboardRow becomes a separator. The holder's create() has already run
// when take() fills it, which is why the holder puts off its set-up by a timer.
Ref<Scroll_parent> makeItem(Game& game, const LeaderboardItem& item) {
  if (const auto* row = std::get_if<LeaderboardRow>(&item)) {
    Ref<Leaderboard_holder> holder = game.create<Leaderboard_holder>(0, 0);
    holder->take(*row);
    return holder;
  }
  return game.create<Leaderboard_holder_separation>(0, 0);
}

}  // namespace

void Leaderboard::create() {
  popup_scroll::create();
  // It may be asked for on one screen and shown after a screen change (the end of a match).
  persistent = true;
  scroll_w = kScrollWidth;
  scroll_h = kScrollHeight;
  scroll_yoffet = -kScrollAboveCentre;
  makeButtons();
}

void Leaderboard::makeButtons() {
  Game& g = game();
  const Ref<Leaderboard> self = refAs<Leaderboard>();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // The board is assigned after creation, so a button's create() cannot use it.
    tabs[i] = g.create<Leaderboard_period>(x, y);
    tabs[i]->key = kPeriods[i];
    tabs[i]->frame = static_cast<double>(i);
    tabs[i]->board = self;
    tabs[i]->depth = depth - 1;
  }
  // One tab is selected from the start, so periodKey() has an answer before any ranking arrives.
  tabs[0]->selected = true;
  locationButton = g.create<LeaderboardLocationButton>(x, y);
  okButton = g.create<Leaderboard_ok>(x, y);
  for (Leaderboard_button* button : {static_cast<Leaderboard_button*>(locationButton.get()),
                                     static_cast<Leaderboard_button*>(okButton.get())}) {
    button->board = self;
    button->depth = depth - 1;
  }
}

bool Leaderboard::pointsPopupExists() const { return game().world().exists<Leaderboard_popup_points>(); }

void Leaderboard::timer(int slot) {
  // The usual queue, and beyond it the points pop-up: its delivery's ranking comes after it.
  if (slot == kQueueTimer && pointsPopupExists()) {
    setTimer(kQueueTimer, kQueuePollFrames);
    return;
  }
  popup_scroll::timer(slot);
}

void Leaderboard::step() {
  // The base step goes first, so the buttons are placed from this frame's position of the pop-up.
  popup_scroll::step();
  if (scroll) placeButtons();
}

void Leaderboard::placeButtons() {
  const double tabsY = title_y + kTabsBelowTitle;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (Leaderboard_period* tab = tabs[i].get()) {
      // Subtracting 1 centres the middle tab: the three stand at x - 160, x and x + 160.
      tab->x = x + kTabSpacing * (static_cast<double>(i) - 1);
      tab->y = tabsY;
    }
  }
  if (Leaderboard_ok* ok = okButton.get()) {
    ok->x = x + kButtonsApart;
    ok->y = button_y;
  }
  if (LeaderboardLocationButton* location = locationButton.get()) {
    location->x = x - kButtonsApart;
    location->y = button_y;
  }
}

void Leaderboard::takeRows(const LeaderboardItems& items) {
  // This empties items_ before the copy below, so the argument must not be the board's own rows().
  clearRows();
  items_ = items;
  for (const LeaderboardItem& item : items_) list.push_back(makeItem(game(), item));
  refreshScroll();
  scrollToOwnRow();
}

void Leaderboard::clearRows() {
  for (const Ref<Scroll_parent>& item : list) {
    if (item) item->destroy();
  }
  list.clear();
  items_.clear();
  refreshScroll();
}

void Leaderboard::refreshScroll() {
  Scroll_GUI* s = scroll.get();
  if (!s) return;  // made a frame after the pop-up, from `list`
  // The scroll keeps its own list, so it has to be handed over again after every change to ours.
  s->list = list;
  Scroll_refresh(*s);
}

double Leaderboard::ownRowTarget() const {
  const auto own = std::find_if(items_.begin(), items_.end(), [](const LeaderboardItem& item) {
    const auto* row = std::get_if<LeaderboardRow>(&item);
    return row && row->own;
  });
  // Without an own row the list goes to its top.
  if (own == items_.end()) return 0;
  const SpriteInfo* row = game().canvas().spriteInfo(game().canvas().findSprite(Leaderboard_holder::kRowPicture));
  const double rowHeight = row ? row->height : kItemSize;
  const double top = static_cast<double>(own - items_.begin()) * (kItemSize + kItemGap);
  // The row's middle is put at half the scroll height, 272.5 px down. For a first row top is 0, so
  // the target is normally negative and relies on the scroll's clamping.
  return top - scroll_h / 2 + rowHeight / 2;
}

void Leaderboard::scrollToOwnRow() {
  if (Scroll_GUI* s = scroll.get()) Scroll_moveToPixels(*s, ownRowTarget());
}

void Leaderboard::arrived() { scrollToOwnRow(); }

std::string Leaderboard::periodKey() const {
  for (const auto& tab : tabs) {
    if (tab && tab->selected) return tab->key;
  }
  return kPeriods[0];
}

std::string Leaderboard::locationKey() const { return locationButton ? locationButton->key() : std::string(); }

void Leaderboard::selectPeriod(const std::string& period) {
  // An unknown period returns before a tab is touched; otherwise the loop below would leave none
  // selected.
  if (std::none_of(tabs.begin(), tabs.end(), [&](const auto& tab) { return tab && tab->key == period; })) return;
  for (const auto& tab : tabs) {
    if (tab) tab->selected = tab->key == period;
  }
}

void Leaderboard::choosePeriod(const std::string& period) {
  selectPeriod(period);
  // The old rows go before the request, so they never stand under the newly selected tab while the
  // reply is awaited.
  clearRows();
  Leaderboard_getTopScore(period, locationKey());
}

void Leaderboard::chooseLocation(const std::string& location) {
  clearRows();
  Leaderboard_getTopScore(periodKey(), location);
}

bool Leaderboard::takeBack() {
  if (acceptsPress()) {
    playClickSound();
    raise(kClose);
  }
  // Back counts as handled even when the press is not accepted, for example while the board is not
  // ready for one.
  return true;
}

void Leaderboard::destroyed() {
  for (const Ref<Scroll_parent>& item : list) {
    if (item) item->destroy();
  }
  for (const auto& tab : tabs) {
    if (tab) tab->destroy();
  }
  if (locationButton) locationButton->destroy();
  if (okButton) okButton->destroy();
  popup_scroll::destroyed();
}

void Leaderboard_showRows(Game& game, const LeaderboardItems& items, const std::string& period,
                          const std::string& location) {
  Ref<Leaderboard> board = game.world().find<Leaderboard>();
  if (!board) {
    board = game.create<Leaderboard>(0, 0);
    // Only a new board takes its location from the reply; an open one keeps what the player chose.
    // An empty location means worldwide and must not match an empty country.
    if (LeaderboardLocationButton* button = board->locationButton.get()) {
      button->local = !location.empty() && location == button->country;
    }
  }
  // A list without the player's row leaves the tabs as they are, which on a new board means
  // "WEEK".
  if (std::any_of(items.begin(), items.end(), [](const LeaderboardItem& item) {
        const auto* row = std::get_if<LeaderboardRow>(&item);
        return row && row->own;
      })) {
    board->selectPeriod(period);
  }
  board->takeRows(items);
}

bool Leaderboard_isOpen(Game& game) { return game.world().exists<Leaderboard>(); }

std::string Leaderboard_location(Game& game) {
  const Ref<Leaderboard> board = game.world().find<Leaderboard>();
  return board ? board->locationKey() : std::string();
}

void Leaderboard_closeAll(Game& game) {
  game.world().each<Leaderboard>([](Leaderboard& board) { board.raise(Leaderboard::kClose); });
}

}  // namespace qv::game
