#include "game/match/popup_dominoes_winner.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/ranking/leaderboard_popup_points.h"
#include "game/rules/hand_end.h"
#include "game/ui/screen_names.h"
#include "game/services/ads.h"
#include "game/services/analytics.h"
#include "game/ui/fonts.h"
#include "game/vscpu/stage_save.h"
#include "game/vscpu/vscpu_progress.h"

namespace qv::game {

void Popup_Dominoes_winner::create() {
  Popup_ok::create();
  H = kHeight;
  title_draw = false;
  imOnline = false;  // online play does not exist yet
  const Canvas& canvas = game().canvas();
  lettering_ = canvas.findSprite("Spr_lettering_winner");
  ring_ = canvas.findSprite("Spr_ring");
  spr_profile = canvas.findSprite("Spr_profile_1");
  // The match is over: it is no longer offered for resuming, whatever happens next.
  if (!imOnline) Dominoes_stage_delete();
  setTimer(kReportTimer, 1);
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
  const bool localWon = !uid.empty() && uid == controller->myUid;
  const int level = imOnline ? kOnlineLevel : vsCPU_globals().level;
  if (localWon) {
    Analitycs_level_success(level);
  } else {
    Analitycs_level_failed(level);
  }
  auto points = game().create<Leaderboard_popup_points>(0, 0);
  points->points = rules::Dominoes_leaderboardPoints(controller->state.validSeatCount(), localWon, imOnline,
                                                     controller->state.rules);
}

void Popup_Dominoes_winner::signal(int number) {
  if (number == kConfirmed || number == kDeclined) goOn();
}

void Popup_Dominoes_winner::goOn() {
  if (imOnline) return;
  Ads_adapter_interstitial_show();
  auto controller = Dominoes_controller_get();
  if (controller && !uid.empty() && uid == controller->myUid) vsCPU_success();
  game().gotoScreen(screens::kStageList);
}

void Popup_Dominoes_winner::drawGui(Canvas& canvas) {
  if (paused) return;
  Popup_ok::drawGui(canvas);
  const double top = y - H / 2;
  if (const SpriteInfo* info = canvas.spriteInfo(lettering_))
    canvas.drawSprite(lettering_, Translator_index(), x, top + kTitleInset + info->height / 2.0, 1, 1, 0, colours::white,
                      alpha);
  TextStyle name = bigText(canvas);
  name.alpha = alpha;
  canvas.drawText(x, y - kNicknameAbove, nickname, name);
  const double side = kPictureWidth;
  const double py = y - kPictureAbove;
  canvas.drawSpriteStretched(spr_profile, 0, x - side / 2 + kPictureInset, py - side / 2 + kPictureInset,
                             side - 2 * kPictureInset, side - 2 * kPictureInset, colours::white, alpha);
  if (const SpriteInfo* ring = canvas.spriteInfo(ring_))
    canvas.drawSprite(ring_, 0, x, py, side / ring->width, side / ring->width, 0, colours::white, alpha);
}

}  // namespace qv::game
