/*
 * Counts the player's daily streak, pays its reward and shows the days as rows in a scrolling
 * pop-up. The work waits for the scroll timer, which settles the day and value, makes the rows and
 * adds the score; once the pop-up has arrived, the list scrolls to today and the reward grows in.
 * The OK button is an entity of its own that follows the pop-up and closes it.
 */
#include "game/ranking/daily_reward.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "game/i18n/translator.h"
#include "game/ranking/daily_schedule.h"
#include "game/ranking/leaderboard_add_score.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/number_style.h"
#include "game/ui/picture_names.h"
#include "game/ui/popup_ok.h"

namespace qv::game {

void DailyReward::create() {
  popup_scroll::create();
  // It opens from the day check, which may come while the start-up changes screens.
  persistent = true;
  title_draw = false;
  text_draw = false;
  scroll_w = kScrollWidth;
  scroll_h = kScrollHeight;
  scroll_yoffet = kScrollBelowCentre;
  Canvas& canvas = game().canvas();
  font = canvas.findFont("Font_Spr_number_plus");
  lettering_ = canvas.findSprite("Spr_lettering_dailyReward");
  spr_scroll_zone = canvas.findSprite("Spr_scroll_zone");
  ok = game().create<DailyReward_ok>(x, y);
  ok->owner = refAs<DailyReward>();
  ok->depth = depth - 1;
}

int DailyReward::countToday() {
  Game& g = game();
  const std::string key = g.setting("file_key");
  int count = 0;
  // No file means the first day, count 0; a stored 4 becomes 5. No date is checked here, so each
  // call advances the streak and must happen once a day.
  if (auto streak = loadProtected(g.files(), kStreakFile, key)) {
    count = static_cast<int>(streak->number("count")) + 1;
  }
  KeyValueMap map;
  map.set("count", count);
  // A failed write does not stop the reward, but the next call then starts from the old count.
  if (!saveProtected(g.files(), kStreakFile, map, key)) logLine("points", "the streak file could not be written");
  return count;
}

void DailyReward::makeRows() {
  for (int row = 0; row < kDailyRewardDays; ++row) {
    auto holder = game().create<DailyReward_holder>(0, 0);
    holder->day_num = row;
    holder->value = dailyRewardOf(row);
    holder->font = font;
    holder->sprite = game().canvas().findSprite("Spr_daily_row");
    // Frame 1 marks today's row, so `day` must be set before the rows are made.
    holder->frame = row == day ? 1 : 0;
    holder->persistent = true;
    list.push_back(holder);
  }
}

void DailyReward::timer(int slot) {
  if (slot == kScrollTimer) {
    // The order matters: the value depends on the day, and the rows must be in `list` before the
    // base class handles this timer.
    day = dailyRewardRow(countToday());
    value = dailyRewardOf(day);
    makeRows();
    Leaderboard_addScore(static_cast<int>(value));
  }
  popup_scroll::timer(slot);
}

void DailyReward::step() {
  popup_scroll::step();
  // Each frame closes a tenth of the gap, so the number grows quickly at first and then settles.
  if (arrived_) rewardScale_ += (kRewardScale - rewardScale_) / 10;
}

void DailyReward::arrived() {
  arrived_ = true;
  // Rows are `Step` pixels apart, so day 3 scrolls by three steps and puts its row first.
  if (Scroll_GUI* s = scroll.get()) Scroll_moveToPixels(*s, day * s->Step);
}

void DailyReward::drawGui(Canvas& canvas) {
  if (paused) return;
  popup_scroll::drawGui(canvas);
  canvas.drawSprite(lettering_, Translator_index(), x, title_y + kLetteringBelowTitle, kLetteringScale,
                    kLetteringScale, 0, colours::white, alpha);
  if (arrived_) {
    canvas.drawText(x, title_y + kRewardBelowTitle, "+" + std::to_string(value),
                    Number_style(font, rewardScale_, alpha));
  }
  TextStyle header = normalText(canvas);
  header.alpha = alpha;
  canvas.drawText(x - kDayHeaderLeft, y - kHeadersAbove, Trans("daily_reward_day"), header);
  canvas.drawText(x + kRewardHeaderRight, y - kHeadersAbove, Trans("daily_reward_reward"), header);
}

void DailyReward::destroyed() {
  // The button and rows are persistent, so a screen change would not remove them; they must go
  // with the pop-up.
  if (ok) ok->destroy();
  for (auto& item : list) {
    if (item) item->destroy();
  }
  popup_scroll::destroyed();
}

void DailyReward_holder::drawInWindow(Canvas& canvas) {
  // The scroll gives the item's top edge; the row picture's origin is its left middle.
  const double centre = Ydraw + popup_scroll::kItemSize / 2;
  canvas.drawSprite(sprite, static_cast<int>(frame), Xdraw, centre, 1, 1, 0, colours::white, alpha);
  // Rows count from 0, the labels from 1.
  canvas.drawText(Xdraw + kDayLeft, centre, std::to_string(day_num + 1), Number_style(font, kDayScale, alpha));
  canvas.drawText(Xdraw + kRewardLeft, centre, "+" + std::to_string(value), Number_style(font, kRewardScale, alpha));
}

void DailyReward_ok::create() {
  persistent = true;
  sprite = game().canvas().findSprite(pictures::kButtonOk);
}

void DailyReward_ok::step() {
  const DailyReward* popup = owner.get();
  if (!popup) return;
  // The position is copied each frame so that the button slides along with the pop-up.
  x = popup->x;
  y = popup->button_y;
  scale_ = Tweetline_nullnulljumpjump(tween_, 0.3, "", 0.9, 1);
}

void DailyReward_ok::endStep() {
  DailyReward* popup = owner.get();
  // Once `exit_` is set, further presses neither click nor raise a second close.
  if (!popup || popup->paused || popup->exit_) return;
  if (isPressedNear_gui(x, y, kPressRadius)) {
    playClickSound();
    popup->raise(popup_scroll::kClose);
  }
}

void DailyReward_ok::drawGui(Canvas& canvas) {
  const DailyReward* popup = owner.get();
  if (!popup || popup->paused) return;
  drawButton(canvas, sprite, x, y, scale_ * kPictureScale, popup->alpha, "OK");
}

}  // namespace qv::game
