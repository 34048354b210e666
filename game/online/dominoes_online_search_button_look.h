#pragma once
// The look the Online screen's search and refresh buttons share: their picture at half size with
// their lettering over it, dimmed while a search locks them.

#include "engine/core/entity.h"

namespace qv::game {

inline constexpr double kDominoes_Online_smallButtonScale = 0.5;

// Shows `picture` at half size; presses count within the picture.
void Dominoes_Online_useSmallButton(qv::Entity& button, const char* picture);
void Dominoes_Online_drawSmallButton(qv::Canvas& canvas, const qv::Entity& button, qv::SpriteId lettering,
                                     bool locked);

}  // namespace qv::game
