/*
 * Fills a scrolling list with the rooms a search finds. Creation arms a timer whose firing makes
 * the scroll window over entries_; from then on each step only fits its height to the view.
 * Signals go on to the plain controller, but a search asked for while another is out is remembered
 * and started after the reply. A readable reply replaces entries_ and hands the new vector to the
 * scroll, so the two must change together.
 */
#include "game/online/dominoes_online_search_controller.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/dominoes_online_match_holder.h"
#include "game/online/room_replies.h"
#include "game/ui/fonts.h"
#include "game/ui/scroll.h"
#include "game/ui/view_scaler.h"

namespace qv::game {
namespace {

constexpr const char* kLog = "rooms";
constexpr double kCaptionY = 0;
constexpr double kEmptyNoteY = 90;

}  // namespace

void Dominoes_Online_search_controller::create() {
  OnlineRooms_search_controller::create();
  setTimer(kScrollTimer, 1);
}

void Dominoes_Online_search_controller::timer(int slot) {
  if (slot == kScrollTimer) {
    makeScroll();
    return;
  }
  OnlineRooms_search_controller::timer(slot);
}

// Reaches from the list's top to the view's bottom but never falls below one entry's height. With
// y at 0 and a bottom of 700, the space is 700 - 120 = 580.
double Dominoes_Online_search_controller::listHeight() const {
  return std::max(Dominoes_Online_match_holder::kHeight, ViewScaler_getBottom() - (y + kListTop));
}

// Rooms that were listed before the timer fired are already in entries_, so the new window starts
// with them.
void Dominoes_Online_search_controller::makeScroll() {
  scroll = Scroll_create(x, y + kListTop, depth, Dominoes_Online_match_holder::kWidth, listHeight(), entries_, "V",
                         Dominoes_Online_match_holder::kHeight, 0);
}

void Dominoes_Online_search_controller::step() {
  // The window follows the visible area when the player resizes it.
  if (Scroll* list = scroll.get()) list->heigth = listHeight();
}

void Dominoes_Online_search_controller::signal(int number) {
  switch (number) {
    case kSearchAgain:
      if (searching()) {
        // However often a search is asked for meanwhile, the single flag leads to one further
        // search.
        searchAgainAfterReply_ = true;
        return;
      }
      OnlineRooms_search_controller::signal(number);
      return;
    case kSucceeded:
    case kFailed:
      // The plain controller hands a successful reply to listRooms().
      OnlineRooms_search_controller::signal(number);
      // The reply is dealt with first, so its rooms are listed before the next search starts.
      // Clearing the flag beforehand leaves it free for a request made during that search.
      if (searchAgainAfterReply_) {
        searchAgainAfterReply_ = false;
        OnlineRooms_search_controller::signal(kSearchAgain);
      }
      return;
    default:
      OnlineRooms_search_controller::signal(number);
  }
}

void Dominoes_Online_search_controller::listRooms(const std::string& body) {
  const auto rooms = readSearchList(body);
  // An unreadable reply is not an empty list: an empty one goes on, clears the entries and lets
  // draw() show its note.
  if (!rooms) {
    logLine(kLog, "room search reply holds no list; the shown rooms stay");
    return;
  }
  // The old entries are destroyed while the vector still refers to them; a null reference is
  // skipped.
  for (const Ref<Scroll_parent>& old : entries_) {
    if (Scroll_parent* entry = old.get()) entry->destroy();
  }
  entries_.clear();
  for (const RoomListing& room : *rooms) {
    auto entry = game().create<Dominoes_Online_match_holder>(x, y + kListTop);
    entry->show(room);
    entries_.push_back(entry);
  }
  // Before the timer has fired there is no window to update, and makeScroll() takes the entries
  // later.
  if (Scroll* list = scroll.get()) {
    list->list = entries_;
    Scroll_refresh(*list);
    // A shorter list keeps the player's place as far as it still reaches.
    Scroll_moveToPixels_brute(*list, list->pixels);
  }
}

// The pointers are borrowed: the next reply that holds a list destroys these entities, so callers
// must not keep them.
std::vector<Dominoes_Online_match_holder*> Dominoes_Online_search_controller::entries() const {
  std::vector<Dominoes_Online_match_holder*> shown;
  for (const Ref<Scroll_parent>& ref : entries_) {
    if (auto* entry = dynamic_cast<Dominoes_Online_match_holder*>(ref.get())) shown.push_back(entry);
  }
  return shown;
}

void Dominoes_Online_search_controller::draw(Canvas& canvas) {
  const double cx = x + Dominoes_Online_match_holder::kWidth / 2;
  const std::string caption = CodeOrName.empty() ? Trans("online_public_rooms") : Trans("online_results_of") + CodeOrName;
  canvas.drawText(cx, y + kCaptionY, caption, bigText(canvas));
  // The note waits until no search is out, so an unanswered search is not shown as one without
  // results.
  if (entries_.empty() && !searching()) {
    TextStyle note = normalText(canvas);
    note.alpha = 0.8;
    canvas.drawText(cx, y + kListTop + kEmptyNoteY, Trans(CodeOrName.empty() ? "online_no_rooms" : "online_no_match"), note);
  }
}

}  // namespace qv::game
