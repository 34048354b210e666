/*
 * Announces who won a finished match, records the result and leads on to what comes next. A short
 * timer after creation runs report, which takes the names and totals from the controller, sends
 * the analytics, creates the points pop-up and adds the match to the history. The pop-up itself
 * stays hidden while holdLeft_ runs down. Its answer arrives in signal and goes to goOn, which
 * asks for a rematch online or returns to the stage list.
 */
#include "game/match/popup_dominoes_winner.h"

#include "game/match/online_match_link.h"
#include "game/online/room_screens.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/match/match_history_entry.h"
#include "game/ranking/leaderboard_popup_points.h"
#include "game/art/palette.h"
#include "game/rules/hand_end.h"
#include "game/rules/tile_list.h"
#include "game/ui/screen_names.h"
#include "game/services/ads.h"
#include "game/services/analytics.h"
#include "game/ui/fonts.h"
#include "game/vscpu/stage_save.h"
#include "game/vscpu/vscpu_progress.h"

namespace qv::game {

namespace {

constexpr Colour kLostColour = Colour::rgb(255, 160, 150);

}  // namespace

void Popup_Dominoes_winner::create() {
  Popup_ok::create();
  H = kHeight;
  title_draw = false;
  imOnline = onlineMatch();
  const Canvas& canvas = game().canvas();
  lettering_ = canvas.findSprite("Spr_lettering_winner");
  ring_ = canvas.findSprite("Spr_ring");
  // A fallback picture, kept when the winner has no seat or the seat has no sprite.
  spr_profile = canvas.findSprite("Spr_profile_1");
  // The match is over: it is no longer offered for resuming, whatever happens next.
  if (!imOnline) Dominoes_stage_delete();
  // The creator sets uid on the pointer it gets back from creation, so uid can't be read here yet;
  // report reads it when the timer fires.
  setTimer(kReportTimer, 1);
}

void Popup_Dominoes_winner::beginStep() { review_.holding(*this); }

void Popup_Dominoes_winner::step() {
  // It stays off-screen while the final board shows; the hold runs only while it is not waiting
  // for another pop-up, and keeps the points pop-up waiting behind it.
  if (!paused && holdLeft_ > 0) {
    --holdLeft_;
    return;
  }
  Popup_ok::step();
  // The same position as in drawGui, so that the button answers where it is drawn. Change both
  // together.
  review_.opens(*this, x, y + H / 2 - kReviewAboveBottom);
}

void Popup_Dominoes_winner::timer(int slot) {
  if (slot == kReportTimer) {
    report();
    return;
  }
  Popup_ok::timer(slot);
}

void Popup_Dominoes_winner::report() {
  auto controller = Dominoes_controller_get();
  if (!controller) return;
  if (auto seat = controller->seatOf(uid)) {
    nickname = seat->shownName();
    if (seat->sprite != kNoSprite) spr_profile = seat->sprite;
  }
  // The empty check matters because an unset uid would equal an unset myUid and count as a local
  // win.
  localWon = !uid.empty() && uid == controller->myUid;
  // Has to come before recordInHistory, which builds the seats of its entry from totals.
  takeTotals();
  // Online matches have no stage, so they are all reported under the one level kOnlineLevel.
  const int level = imOnline ? kOnlineLevel : vsCPU_globals().level;
  if (localWon) {
    Analitycs_level_success(level);
  } else {
    Analitycs_level_failed(level);
  }
  auto points = game().create<Leaderboard_popup_points>(0, 0);
  points->points = rules::Dominoes_leaderboardPoints(controller->state.validSeatCount(), localWon, imOnline,
                                                     controller->state.rules);
  recordInHistory(*controller, points->points);
}

// Every finished match, against the CPU or online, is kept in the local history.
void Popup_Dominoes_winner::recordInHistory(const Dominoes_controller& controller, int leaderboardPoints) const {
  MatchOutcome outcome;
  outcome.winnerUid = uid;
  // The totals follow the controller's list_order, so the history keeps the seats in that order.
  for (const FinalTotal& total : totals) outcome.seats.push_back({total.uid, total.nickname, total.value});
  outcome.leaderboardPoints = leaderboardPoints;
  if (imOnline) outcome.room = onlineMatchRoomID();
  else outcome.stage = vsCPU_globals().level;
  Match_recordFinished(controller, outcome);
}

void Popup_Dominoes_winner::takeTotals() {
  auto controller = Dominoes_controller_get();
  if (!controller) return;
  rules = controller->state.rules;
  // Cleared first, so that taking the totals again replaces the rows instead of adding to them.
  totals.clear();
  for (const std::string& seatUid : controller->list_order) {
    // A uid without a seat still gets a row, with the uid as its name and a value of 0.
    FinalTotal total{seatUid, seatUid, 0};
    if (auto seat = controller->seatOf(seatUid)) {
      total.nickname = seat->shownName();
      // The number's meaning depends on the rules: under All Fives it is the points gained,
      // otherwise the pips left in hand, so a hand emptied of tiles shows 0. totalsHeading makes
      // the same choice and must stay in step.
      total.value = rules == rules::Rules::AllFives ? seat->points : rules::TileList_pipTotal(seat->hand_list);
    }
    totals.push_back(total);
  }
}

std::string Popup_Dominoes_winner::outcomeText() const { return Trans(localWon ? "winner_you_won" : "winner_you_lost"); }

std::string Popup_Dominoes_winner::totalsHeading() const {
  return Trans(rules == rules::Rules::AllFives ? "winner_final_points" : "winner_pips_left");
}

void Popup_Dominoes_winner::signal(int number) {
  // Confirming and declining both lead on, so closing the pop-up either way never leaves the
  // player at a finished table.
  if (number == kConfirmed || number == kDeclined) goOn();
}

void Popup_Dominoes_winner::goOn() {
  if (imOnline) {
    // One client opens the rematch: the one the game node gives the turn.
    if (game().screen().name != room_screens::kOnlineGame) return;
    game().world().each<OnlineMatchLink>([](OnlineMatchLink& link) {
      if (link.holdsNodeTurn()) link.createRematch();
    });
    return;
  }
  Ads_adapter_interstitial_show();
  auto controller = Dominoes_controller_get();
  // Only a local win counts as a success for the stage; after a loss the player still returns to
  // the list.
  if (controller && !uid.empty() && uid == controller->myUid) vsCPU_success();
  game().gotoScreen(screens::kStageList);
}

void Popup_Dominoes_winner::drawTotals(Canvas& canvas, double top) const {
  TextStyle heading = normalText(canvas);
  heading.colour = art::palette::brass;
  heading.alpha = alpha;
  canvas.drawText(x, top + kTotalsHeadBelowTop, totalsHeading(), heading);
  for (std::size_t i = 0; i < totals.size(); ++i) {
    const double rowY = top + kTotalsBelowTop + kTotalsStep * static_cast<double>(i);
    TextStyle name = bigText(canvas, HAlign::Left);
    name.alpha = alpha;
    if (totals[i].uid == uid) name.colour = art::palette::gold;
    canvas.drawText(x - kTotalsHalfWidth, rowY, totals[i].nickname, name);
    // The same style is reused for the value, so the winner's gold covers the whole row. Names
    // start at the left edge and values end at the right one, which keeps both columns straight
    // whatever their length.
    name.halign = HAlign::Right;
    canvas.drawText(x + kTotalsHalfWidth, rowY, std::to_string(totals[i].value), name);
  }
}

void Popup_Dominoes_winner::drawGui(Canvas& canvas) {
  if (paused || holding()) return;
  Popup_ok::drawGui(canvas);
  const double top = y - H / 2;
  // The frame is picked by language. Adding half the sprite's height to the inset keeps its top
  // edge in place whatever the height: one 80 high is drawn 40 below the inset.
  if (const SpriteInfo* info = canvas.spriteInfo(lettering_))
    canvas.drawSprite(lettering_, Translator_index(), x, top + kTitleInset + info->height / 2.0, 1, 1, 0, colours::white,
                      alpha);
  TextStyle outcome = bigText(canvas);
  outcome.alpha = alpha;
  outcome.colour = localWon ? art::palette::gold : kLostColour;
  canvas.drawText(x, top + kOutcomeBelowTop, outcomeText(), outcome);
  const double side = kPictureWidth;
  const double py = top + kPictureBelowTop;
  // The inset comes off both sides, so with a side of 100 and an inset of 8 the picture is 84 wide
  // and still centred under the ring, which is drawn after it.
  canvas.drawSpriteStretched(spr_profile, 0, x - side / 2 + kPictureInset, py - side / 2 + kPictureInset,
                             side - 2 * kPictureInset, side - 2 * kPictureInset, colours::white, alpha);
  if (const SpriteInfo* ring = canvas.spriteInfo(ring_))
    canvas.drawSprite(ring_, 0, x, py, side / ring->width, side / ring->width, 0, colours::white, alpha);
  TextStyle name = bigText(canvas);
  name.alpha = alpha;
  canvas.drawText(x, top + kNicknameBelowTop, nickname, name);
  drawTotals(canvas, top);
  review_.draw(canvas, x, y + H / 2 - kReviewAboveBottom, alpha);
}

}  // namespace qv::game
