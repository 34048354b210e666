#include "game/vscpu/dominoes_vscpu_stage.h"

#include "engine/core/game.h"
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

const char* rulesName(int rules) {
  switch (rules) {
    case 1: return "Block";
    case 2: return "All Fives";
    default: return "Draw";
  }
}

}  // namespace

void Dominoes_vsCPU_stage_controller::create() {
  picture_ = game().canvas().findSprite("Spr_rules");
  setBox(-kHalfWidth, -kHalfHeight, kHalfWidth, kHalfHeight);
  VsCpuGlobals& globals = vsCPU_globals();
  if (auto handOver = game().world().find<intent>(); handOver && handOver->rules_indx && vsCPU_rulesValid(*handOver->rules_indx))
    globals.vsCPU_rules = *handOver->rules_indx;
  rules = globals.vsCPU_rules;
  highestWon = vsCPU_highestWon(rules);
  const std::optional<int> current = Stage_current(highestWon);
  const double bottom = boundingBox().y + boundingBox().h;
  for (int k = 1; k <= kStageCount; ++k) {
    const int row = (k - 1) / kStageColumns;
    const int column = (k - 1) % kStageColumns;
    auto button = game().create<Dominoes_vsCPU_stage>(x + kColumnStep * column + kFirstColumn, bottom + kRowStep * row + kFirstRow);
    button->stage = k;
    button->rules = rules;
    button->unlocked = Stage_unlocked(k, highestWon);
    button->current = current == k;
    button->frame = button->unlocked ? 1 : 0;
  }
}

void Dominoes_vsCPU_stage_controller::draw(Canvas& canvas) {
  canvas.drawSprite(picture_, rules, x, y - kPictureAbove, 0.6, 0.6);
  canvas.drawText(x, y, rulesName(rules), bigText(canvas));
}

void Dominoes_vsCPU_stage::create() {
  const Canvas& canvas = game().canvas();
  sprite = canvas.findSprite("Spr_stage_button");
  mark_ = canvas.findSprite("Spr_stage_current");
  digits_ = canvas.findFont("Font_Spr_number_vsCPU");
  xscale = yscale = kScale;
}

void Dominoes_vsCPU_stage::step() {
  if (current) xscale = yscale = Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", 0.5, 0.6);
  const Input::Pointer& p = game().input().pointer();
  if (!unlocked || !p.pressed || Popup_isOn() || !containsPoint(p.roomX, p.roomY)) return;
  Sound_Adapter_play(kSoundClick, kClickPriority, false);
  if (stage == kReviewStage) Review();
  vsCPU_startStage(rules, stage);
}

void Dominoes_vsCPU_stage::draw(Canvas& canvas) {
  Entity::draw(canvas);
  if (current) canvas.drawSprite(mark_, 0, x, y, xscale, yscale);
  if (!unlocked) return;
  canvas.drawText(x, y, std::to_string(stage), Number_style(digits_, xscale * kNumberScale));
}

}  // namespace qv::game
