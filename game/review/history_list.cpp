/*
 * Lists recorded matches, filters them by rules and opens the review of a tapped one. The index
 * comes from a replay source when one exists in the world, otherwise from the history file. The
 * filter turns it into a list of indices, and drawing, hit testing and opening all go through that
 * list, so a row number holds only until the filter changes. Each step feeds the pointer into a
 * press that spans several steps and ends as a tap or a drag, while drawing only reads the
 * resulting scroll and filter.
 */
#include "game/review/history_list.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/art/palette.h"
#include "game/history/history_file.h"
#include "game/i18n/translator.h"
#include "game/review/hand_review.h"
#include "game/services/sound_adapter.h"
#include "game/services/timestamp.h"
#include "game/ui/fonts.h"
#include "game/ui/popup.h"

namespace qv::game {

namespace {

// The chip for all matches and one for each of the three rules. chipRules casts chip - 1 straight
// to the enum, so chip order follows the enum's values.
constexpr int kChips = 4;
constexpr double kChipWidth = 150;
constexpr double kChipStep = 160;

// A value outside the enum's cases falls through to the draw name, so a label always comes back.
std::string rulesName(rules::Rules rules) {
  switch (rules) {
    case rules::Rules::Block: return Trans("rules_block");
    case rules::Rules::AllFives: return Trans("rules_fives");
    case rules::Rules::Draw: break;
  }
  return Trans("rules_draw");
}

// nullopt means no filter, and setFilter takes it in that sense.
std::optional<rules::Rules> chipRules(int chip) {
  if (chip <= 0) return std::nullopt;
  return static_cast<rules::Rules>(chip - 1);
}

// Chip 0 has to be tested first: chipRules gives it no value to dereference.
std::string chipLabel(int chip) { return chip == 0 ? Trans("history_all") : rulesName(*chipRules(chip)); }

// A seat without a nickname is shown by its uid.
std::string seatsLine(const history::MatchRecord& match) {
  std::string line;
  for (const history::SeatRecord& seat : match.seats) {
    if (!line.empty()) line += " · ";
    line += seat.nickname.empty() ? seat.uid : seat.nickname;
  }
  return line;
}

// The room wins over the stage for an online match. An empty result tells drawRow to leave out the
// gap as well.
std::string placeText(const history::MatchRecord& match) {
  if (match.online()) return Trans("history_room") + " " + match.room;
  if (match.stage > 0) return Trans("history_stage") + " " + std::to_string(match.stage);
  return "";
}

}  // namespace

void History_list::create() {
  depth = 0;
  if (auto source = game().world().find<History_replaySource>()) {
    history = history::History_indexOf(source->history);
    // The request moves from the source, which outlives this list, into a member. Without clearing
    // it there, the next list created would open the match again.
    openFirst_ = source->openFirst;
    source->openFirst = false;
  } else {
    history = history::History_loadIndex(game().files());
  }
  // Must follow the loading of the index, because the shown rows are computed from its summaries.
  setFilter(std::nullopt);
}

void History_list::setFilter(std::optional<rules::Rules> rules) {
  filter_ = rules;
  shown_ = history::MatchHistory_filter(history.summaries, rules);
  // The old offset could lie beyond the end of a shorter filtered list.
  scroll_ = 0;
}

// The view is 990 high: 8 rows (944) do not scroll, 9 rows (1062) scroll by up to 72.
double History_list::maxScroll() const {
  const double content = kRowHeight * static_cast<double>(shown_.size());
  return std::max(0.0, content - (kListBottom - kListTop));
}

void History_list::scrollTo(double offset) { scroll_ = std::clamp(offset, 0.0, maxScroll()); }

int History_list::rowAt(double roomY) const {
  if (roomY < kListTop || roomY > kListBottom) return -1;
  // With scroll 100, a tap at y 400 gives (400 - 260 + 100) / 118 = 2.03, so row 2. Space below
  // the last row gives an index past the end and so -1.
  const int row = static_cast<int>(std::floor((roomY - kListTop + scroll_) / kRowHeight));
  return row >= 0 && row < static_cast<int>(shown_.size()) ? row : -1;
}

// Centres the chips around x: at -240, -80, 80 and 240 from it.
double History_list::filterX(int chip) const { return x + kChipStep * (chip - (kChips - 1) / 2.0); }

void History_list::openRow(int row) {
  // Also covers openRow(0) on an empty list.
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  auto match = history::History_match(history, shown_[static_cast<std::size_t>(row)]);
  if (!match) {
    logLine("history", "the match cannot be watched: " + match.error());
    return;
  }
  Hand_review::openMatch(game(), match.value());
}

void History_list::step() {
  // The request is cleared before opening, so a match that cannot be read is tried once and not on
  // every step. The pointer waits for the next step.
  if (openFirst_) {
    openFirst_ = false;
    openRow(0);
    return;
  }
  handlePointer();
}

void History_list::handlePointer() {
  const Input::Pointer& p = game().input().pointer();
  // Dropping the press here keeps a release that comes after the pop-up has closed from counting
  // as a tap on a row.
  if (Popup_isOn()) {
    pressing_ = false;
    return;
  }
  if (p.pressed) {
    // Chips act on the press itself and start no drag, unlike rows, which wait for the release.
    for (int chip = 0; chip < kChips; ++chip) {
      if (std::abs(p.roomX - filterX(chip)) <= kChipWidth / 2 && std::abs(p.roomY - kFilterY) <= kFilterHeight / 2) {
        playClickSound();
        setFilter(chipRules(chip));
        return;
      }
    }
    if (p.roomY >= kListTop && p.roomY <= kListBottom) {
      pressing_ = true;
      dragged_ = false;
      pressY_ = p.roomY;
      pressScroll_ = scroll_;
    }
    return;
  }
  if (!pressing_) return;
  // Stays set until the next press, so dragging away and back to the starting point does not open
  // a row.
  if (std::abs(p.roomY - pressY_) > kTapSlop) dragged_ = true;
  // Measured from where the press began, not from the last step, so clamping at either end adds no
  // drift. Pressed at y 600 with scroll 100 and moved to 550, the list scrolls to 150.
  if (dragged_) scrollTo(pressScroll_ - (p.roomY - pressY_));
  // A pointer no longer held ends the press too, even if no release was seen in this step.
  if (p.released || !p.held) {
    pressing_ = false;
    if (!dragged_) {
      const int row = rowAt(p.roomY);
      if (row >= 0) {
        playClickSound();
        openRow(row);
      }
    }
  }
}

void History_list::drawRow(Canvas& canvas, const history::MatchRecord& match, double top) const {
  const double left = kRowInset;
  // Takes x as the middle of the room, which makes the right inset mirror the left one.
  const double right = 2 * x - kRowInset;
  canvas.fillRect(left, top + 6, right, top + kRowHeight - 6, colours::black, 0.22);
  canvas.fillRect(left, top + 6, left + 8, top + kRowHeight - 6, match.localWon() ? art::palette::gold : art::palette::noRed);
  TextStyle head = normalText(canvas, HAlign::Left);
  head.colour = art::palette::brass;
  std::string firstLine = timestamp_toString_ms(static_cast<double>(match.dateMs)).substr(0, 16) + "   " + rulesName(match.rules);
  if (const std::string place = placeText(match); !place.empty()) firstLine += "   " + place;
  canvas.drawText(left + 26, top + 36, firstLine, head);
  TextStyle seats = normalText(canvas, HAlign::Left);
  // Keeps 220 free on the right for the result and the points.
  seats.wrapWidth = right - left - 220;
  canvas.drawText(left + 26, top + 80, seatsLine(match), seats);
  TextStyle result = bigText(canvas, HAlign::Right);
  result.colour = match.localWon() ? art::palette::gold : colours::white;
  canvas.drawText(right - 20, top + 44, Trans(match.localWon() ? "history_won" : "history_lost"), result);
  TextStyle points = normalText(canvas, HAlign::Right);
  canvas.drawText(right - 20, top + 86, "+" + std::to_string(match.leaderboardPoints), points);
}

void History_list::draw(Canvas& canvas) {
  for (int chip = 0; chip < kChips; ++chip) {
    const double cx = filterX(chip);
    // Two empty optionals compare equal, which lights chip 0 when there is no filter.
    const bool on = chipRules(chip) == filter_;
    canvas.fillRect(cx - kChipWidth / 2, kFilterY - kFilterHeight / 2, cx + kChipWidth / 2, kFilterY + kFilterHeight / 2,
                    on ? art::palette::brassDark : colours::black, on ? 1.0 : 0.25);
    TextStyle label = normalText(canvas);
    label.colour = on ? colours::white : art::palette::brass;
    canvas.drawText(cx, kFilterY, chipLabel(chip), label);
  }
  if (shown_.empty()) {
    TextStyle empty = bigText(canvas);
    empty.wrapWidth = 2 * x - 2 * kRowInset;
    empty.colour = art::palette::brass;
    canvas.drawText(x, (kListTop + kListBottom) / 2, Trans("history_empty"), empty);
    return;
  }
  // Only whole rows show, so nothing is drawn over the filter or off the list.
  const int first = static_cast<int>(std::ceil(scroll_ / kRowHeight - 1e-9));
  // With scroll 50 and enough matches, rows 1 to 7 are drawn: row 0 is cut by the top, and row 8
  // would end at 1272, past 1250.
  for (int row = std::max(first, 0); row < static_cast<int>(shown_.size()); ++row) {
    const double top = kListTop + kRowHeight * row - scroll_;
    // At full scroll the last row ends exactly on kListBottom; the tolerance keeps rounding from
    // dropping it.
    if (top + kRowHeight > kListBottom + 1e-9) break;
    drawRow(canvas, history.summaries.matches[shown_[static_cast<std::size_t>(row)]], top);
  }
}

}  // namespace qv::game
