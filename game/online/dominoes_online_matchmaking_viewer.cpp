/*
 * Shows one lobby member as a separate badge entity with marks painted over it. A one-frame timer
 * makes the badge, step keeps it on the portrait's position and fades it, and destroyed takes it
 * away. The badge can be absent, so each use goes through badge() and tests for null. The marks
 * depend on the room controller's status, and the presence bar on the member's timestamp against a
 * reference time that step carries forward between polls.
 */
#include "game/online/dominoes_online_matchmaking_viewer.h"

#include <algorithm>

#include "engine/cloud/auth_client.h"
#include "engine/core/game.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/online_matchmaking_rules.h"
#include "game/i18n/translator.h"
#include "game/services/sound_adapter.h"
#include "game/table/realtime_player_profile.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

constexpr double kFramesPerSecond = 30;
const Colour kExcludedRed = Colour::rgb(255, 86, 72);

}  // namespace

void Dominoes_Online_Matchmaking_viewer::create() {
  OnlineRooms_viewer::create();
  xscale = yscale = kScale;
  Sound_Adapter_play(kSoundArrival, 0, false);
  // The uid is set right after creation: the badge that reads its record comes a frame later.
  setTimer(kBadgeTimer, 1);
}

void Dominoes_Online_Matchmaking_viewer::timer(int slot) {
  if (slot != kBadgeTimer) return;
  auto made = game().create<RealTime_PlayerProfile>(x, y);
  made->uid = uid;
  made->myUid = game().service<AuthClient>().userId();
  made->draw_dir = PlayerProfile::kAbove;
  made->xscale = made->yscale = kScale;
  // The marks are drawn over the badge: it stands one layer behind.
  made->depth = depth + 1;
  badge_ = made;
}

RealTime_PlayerProfile* Dominoes_Online_Matchmaking_viewer::badge() const { return badge_.get(); }

// False both before the badge exists and while its picture is not ready.
bool Dominoes_Online_Matchmaking_viewer::loaded() const {
  const RealTime_PlayerProfile* b = badge();
  return b && b->sprite_ok;
}

std::string Dominoes_Online_Matchmaking_viewer::nickname() const {
  const RealTime_PlayerProfile* b = badge();
  return b ? b->nickname : "";
}

// Without a controller nobody is shown as excluded, so the badge keeps its full alpha. Both step
// and drawMarks use this test, which keeps the fading and the text in agreement.
bool Dominoes_Online_Matchmaking_viewer::showsExcluded() const {
  const auto* room = game().world().find<Dominoes_Online_Matchmaking_controller>().get();
  return !listed && room && lobbyShowsMarks(room->status, room->iAmAdmin());
}

void Dominoes_Online_Matchmaking_viewer::step() {
  if (RealTime_PlayerProfile* b = badge()) {
    b->x = x;
    b->y = y;
    b->alpha = showsExcluded() ? kExcludedAlpha : 1;
  }
  // A new reference value restarts the growth, because it already contains the time that has
  // passed. Otherwise each frame adds 1000 / 30, about 33.3 ms, so 30 frames add one second and
  // the bar shrinks smoothly instead of in jumps. The growth counts frames, not clock time.
  if (timestamp_ref != lastRef_) {
    lastRef_ = timestamp_ref;
    refGrowth_ = 0;
  } else {
    refGrowth_ += 1000 / kFramesPerSecond;
  }
}

void Dominoes_Online_Matchmaking_viewer::destroyed() {
  // The badge is an entity of its own and would stay on the screen after the portrait is gone.
  if (RealTime_PlayerProfile* b = badge()) b->destroy();
}

void Dominoes_Online_Matchmaking_viewer::draw(Canvas& canvas) {
  const RealTime_PlayerProfile* b = badge();
  // Until the badge exists, the portrait's own box gives the corner for the marks.
  const Rect box = b ? b->boundingBox() : boundingBox();
  const double left = box.x;
  const double bottom = box.y + box.h;
  drawMarks(canvas, left, bottom);
  drawPresence(canvas, left, bottom);
}

void Dominoes_Online_Matchmaking_viewer::drawMarks(Canvas& canvas, double left, double bottom) const {
  canvas.drawSprite(canvas.findSprite("Spr_mark_status"), 0, left, bottom, xscale, yscale);
  if (admin) canvas.drawSprite(canvas.findSprite("Spr_mark_admin"), 0, left, bottom, xscale, yscale);
  auto* room = game().world().find<Dominoes_Online_Matchmaking_controller>().get();
  // The status frame and admin mark above are drawn in any case; the accepted mark and the
  // excluded text need a controller whose status shows marks.
  if (!room || !lobbyShowsMarks(room->status, room->iAmAdmin())) return;
  // The admin is left out, so an admin who is confirmed gets no accepted mark.
  if (listed && confirmed && !admin) {
    canvas.drawSprite(canvas.findSprite("Spr_mark_accepted"), 0, x, y, xscale, yscale);
  }
  if (showsExcluded()) {
    TextStyle red = normalText(canvas);
    red.colour = kExcludedRed;
    canvas.drawText(x, bottom + kExcludedBelowBadge, Trans("online_excluded"), red);
  }
}

// Needs both times; with either one absent there is no bar.
void Dominoes_Online_Matchmaking_viewer::drawPresence(Canvas& canvas, double left, double bottom) const {
  if (!timestamp || !timestamp_ref) return;
  const SpriteId bar = canvas.findSprite("Spr_time_bar");
  const SpriteInfo* info = canvas.spriteInfo(bar);
  if (!info) return;
  const double late = static_cast<double>(*timestamp_ref - *timestamp) + refGrowth_;
  // The share of the limit that is left: a member late by a quarter of it gets 0.75 of the bar's
  // width. The clamp gives an empty bar past the limit and a full one when the member's stamp is
  // ahead of the reference.
  const double left_ = std::clamp(1 - late / static_cast<double>(kPresenceLimitMs), 0.0, 1.0);
  canvas.drawSpritePart(bar, 0, 0, 0, info->width * left_, info->height, left, bottom - info->height * yscale / 2,
                        xscale, yscale);
}

}  // namespace qv::game
