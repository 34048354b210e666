/*
 * Shows the player's age and changes it through two arrows. A pressed arrow hands its delta to the
 * linked Settings_age, which clamps and stores the sum, so the number drawn and the profile stay
 * in step.
 */
#include "game/profile/settings_age.h"

#include <algorithm>
#include <string>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/profile/profile_files.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"

namespace qv::game {
namespace {

constexpr double kScale = 0.5;

}  // namespace

void Settings_age::create() {
  depth = Popup::kDepth - 1;
  xscale = yscale = kScale;
  age = Profile_age(game());
}

void Settings_age::change(int delta) {
  // At 99 an add gives 100, which is clamped back to 99 and stored again.
  age = std::clamp(age + delta, kMinAge, kMaxAge);
  Profile_store(game(), "age", static_cast<double>(age));
}

void Settings_age::drawGui(Canvas& canvas) {
  TextStyle big = bigText(canvas);
  big.alpha = alpha;
  canvas.drawText(x, y, std::to_string(age), big);
  TextStyle normal = normalText(canvas);
  normal.alpha = alpha;
  canvas.drawText(x, y + kYearsBelow, Trans("years_old"), normal);
  canvas.drawText(x, y + kPrivacyBelow, Trans("others_cant_see"), normal);
}

void Settings_age_arrow::create() {
  depth = Popup::kDepth - 1;
  sprite = game().canvas().findSprite("Spr_button_arrow");
  xscale = yscale = kScale;
}

void Settings_age_add::create() {
  Settings_age_arrow::create();
  // The negative scale mirrors the one arrow picture, so both directions share a sprite.
  xscale = -kScale;
}

void Settings_age_arrow::step() {
  const Input::Pointer& p = game().input().pointer();
  if (!p.pressed || !containsPoint(p.guiX, p.guiY)) return;
  const Popup* popup = owner.get();
  // Without an owner the arrow still works; with a paused one the press is dropped before the
  // click sounds.
  if (popup && popup->paused) return;
  Sound_Adapter_play(kSoundClick, kClickPriority, false);
  if (Settings_age* a = age.get()) a->change(delta());
}

void Settings_age_arrow::drawGui(Canvas& canvas) { Entity::draw(canvas); }

}  // namespace qv::game
