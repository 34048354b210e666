/*
 * Builds the stage list of one rule set and runs its buttons. The controller settles the rules
 * first, because progress is looked up per rule set, then creates the buttons and copies into each
 * its number, its lock state and whether it is next to win. After that each button works alone:
 * step() counts down its shake and hint, and a press is either refused or starts the stage. Lock
 * states are computed once in create(), so new progress shows only when the list is built again.
 */
#include "game/vscpu/dominoes_vscpu_stage.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/intent.h"
#include "game/ui/number_style.h"
#include "game/services/review.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/popup.h"
#include "game/vscpu/stage_ladder.h"
#include "game/vscpu/vscpu_progress.h"
#include "game/vscpu/vscpu_start.h"

namespace qv::game {
namespace {

// Also the number of name frames per language: rules 1 in language 2 is frame 1 + 3 * 2 = 7.
constexpr int kRuleSets = 3;
constexpr int kHintDepth = -1;

}  // namespace

void Dominoes_vsCPU_stage_controller::create() {
  picture_ = game().canvas().findSprite("Spr_rules");
  name_ = game().canvas().findSprite("Spr_lettering_rules");
  setBox(-kHalfWidth, -kHalfHeight, kHalfWidth, kHalfHeight);
  VsCpuGlobals& globals = vsCPU_globals();
  // An intent may carry a document and no rules, so the number is tested for presence before its
  // range. If either test fails, the rules already in the globals stay.
  if (auto handOver = game().world().find<intent>(); handOver && handOver->rules_indx && vsCPU_rulesValid(*handOver->rules_indx))
    globals.vsCPU_rules = *handOver->rules_indx;
  rules = globals.vsCPU_rules;
  highestWon = vsCPU_highestWon(rules);
  const std::optional<int> current = Stage_current(highestWon);
  const double bottom = boundingBox().y + boundingBox().h;
  for (int k = 1; k <= kStageCount; ++k) {
    // Stages count from 1 and cells from 0: stage 7 gives 6 / 4 = row 1 and 6 % 4 = column 2,
    // which is x + 155 * 2 - 230 = x + 80.
    const int row = (k - 1) / kStageColumns;
    const int column = (k - 1) % kStageColumns;
    auto button = game().create<Dominoes_vsCPU_stage>(x + kColumnStep * column + kFirstColumn, bottom + kRowStep * row + kFirstRow);
    button->stage = k;
    button->rules = rules;
    button->unlocked = Stage_unlocked(k, highestWon);
    // With every stage won, current is empty and equals no k, so no button is marked.
    button->current = current == k;
    button->frame = button->unlocked ? 1 : 0;
  }
  // Rounds up, so a partly filled last row would count too: (24 + 3) / 4 = 6.
  const int rows = (kStageCount + kStageColumns - 1) / kStageColumns;
  progressY_ = bottom + kRowStep * (rows - 1) + kFirstRow + kRowStep / 2 + kProgressBelowRows;
}

void Dominoes_vsCPU_stage_controller::draw(Canvas& canvas) {
  canvas.drawSprite(picture_, rules, x, y - kPictureAbove, 0.6, 0.6);
  canvas.drawSprite(name_, rules + kRuleSets * Translator_index(), x, y, kNameScale, kNameScale);
  canvas.drawText(x, progressY_, progressText(), normalText(canvas));
}

std::string Dominoes_vsCPU_stage_controller::progressText() const {
  const int won = std::clamp(highestWon, 0, kStageCount);
  return Trans("vscpu_stages_won") + ": " + std::to_string(won) + " / " + std::to_string(kStageCount);
}

void Dominoes_vsCPU_stage::create() {
  const Canvas& canvas = game().canvas();
  sprite = canvas.findSprite("Spr_stage_button");
  mark_ = canvas.findSprite("Spr_stage_current");
  digits_ = canvas.findFont("Font_Spr_number_vsCPU");
  xscale = yscale = kScale;
}

void Dominoes_vsCPU_stage::refuse() {
  // A second tap during a shake keeps the first rest position. Taking x again would store a
  // shifted one, and the button would drift.
  if (shakeLeft_ == 0) restX_ = x;
  shakeLeft_ = kShakeFrames;
  hintLeft_ = kHintFrames;
  // step() sets the depth back to 0 when the hint runs out.
  depth = kHintDepth;
  Sound_Adapter_play(kSoundClick, kClickPriority, false);
}

void Dominoes_vsCPU_stage::step() {
  if (current) xscale = yscale = Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", 0.5, 0.6);
  if (shakeLeft_ > 0) {
    --shakeLeft_;
    // Swings two frames to each side with shrinking width: 9 frames left gives +10 * 9 / 12 = 7.5,
    // 7 left gives about -5.8. The last frame sets x to restX_ exactly.
    x = restX_ + (shakeLeft_ == 0 ? 0 : ((shakeLeft_ % 4) < 2 ? kShakeWidth : -kShakeWidth) * shakeLeft_ / kShakeFrames);
  }
  if (hintLeft_ > 0 && --hintLeft_ == 0) depth = 0;
  const Input::Pointer& p = game().input().pointer();
  if (!p.pressed || Popup_isOn()) return;
  if (!containsPoint(p.roomX, p.roomY)) return;
  if (!unlocked) {
    refuse();
    return;
  }
  Sound_Adapter_play(kSoundClick, kClickPriority, false);
  if (stage == kReviewStage) Review();
  vsCPU_startStage(rules, stage);
}

void Dominoes_vsCPU_stage::draw(Canvas& canvas) {
  Entity::draw(canvas);
  if (current) canvas.drawSprite(mark_, 0, x, y, xscale, yscale);
  // The number's scale follows the button's, so both pulse together: 0.5 * 1.6 = 0.8.
  if (unlocked) canvas.drawText(x, y, std::to_string(stage), Number_style(digits_, xscale * kNumberScale));
  if (hintLeft_ > 0) drawHint(canvas);
}

// Placed by restX_ and not x, so the hint stands still while the button shakes. refuse() sets
// restX_ before the hint starts, so it holds a real position whenever draw() gets here.
void Dominoes_vsCPU_stage::drawHint(Canvas& canvas) const {
  TextStyle style = normalText(canvas);
  const std::string& hint = Trans("vscpu_stage_locked");
  const double half = canvas.textWidth(hint, style) / 2 + 14;
  // Kept inside the screen for the buttons of the outer columns.
  const double cx = std::clamp(restX_, half + 8, screens::kDesignWidth - half - 8);
  const double cy = y + kHintBelow;
  // Full strength until the last 10 frames, then a fade: 5 frames left gives 0.5 for the text and
  // 0.35 for the panel.
  style.alpha = std::min(1.0, hintLeft_ / 10.0);
  canvas.fillRect(cx - half, cy - 24, cx + half, cy + 24, colours::black, 0.7 * style.alpha);
  canvas.drawText(cx, cy, hint, style);
}

}  // namespace qv::game
