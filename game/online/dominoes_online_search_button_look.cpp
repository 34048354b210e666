/*
 * Gives the small search and refresh buttons one common setup and drawing, with the picture kept
 * in the entity's own sprite field.
 */
#include "game/online/dominoes_online_search_button_look.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"

namespace qv::game {
namespace {

constexpr double kLockedAlpha = 0.45;

}  // namespace

void Dominoes_Online_useSmallButton(Entity& button, const char* picture) {
  const Canvas& canvas = button.game().canvas();
  button.sprite = canvas.findSprite(picture);
  button.xscale = button.yscale = kDominoes_Online_smallButtonScale;
  // The box is taken in the picture's own pixels and scaled with it.
  if (const SpriteInfo* info = canvas.spriteInfo(button.sprite)) {
    // The origin becomes the zero point: a 120 wide picture with its origin at 60 spans -60 to 60
    // before scaling.
    button.setBox(-info->originX, -info->originY, info->width - info->originX, info->height - info->originY);
  }
}

void Dominoes_Online_drawSmallButton(Canvas& canvas, const Entity& button, SpriteId lettering, bool locked) {
  const double alpha = locked ? kLockedAlpha : 1.0;
  canvas.drawSprite(button.sprite, 0, button.x, button.y, button.xscale, button.yscale, 0, colours::white, alpha);
  // Uses the button's own position, scale and alpha, so the lettering stays on the picture and
  // dims with it when locked; its frame is chosen by language.
  canvas.drawSprite(lettering, Translator_index(), button.x, button.y, button.xscale, button.yscale, 0, colours::white,
                    alpha);
}

}  // namespace qv::game
