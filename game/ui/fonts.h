#pragma once

#include "engine/gfx/canvas.h"

namespace qv::game {

// The interface's two fonts, registered by the client at start.
inline constexpr const char* kNormalFontName = "engine_ui";
inline constexpr const char* kBigFontName = "engine_ui_bold";
inline constexpr double kFontPointSize = 22;
// The big font is the bold face drawn larger.
inline constexpr double kBigFontScale = 1.5;

// A white text style in the normal or the big font, with the given alignment.
qv::TextStyle normalText(const qv::Canvas& canvas, qv::HAlign h = qv::HAlign::Center,
                         qv::VAlign v = qv::VAlign::Middle);
qv::TextStyle bigText(const qv::Canvas& canvas, qv::HAlign h = qv::HAlign::Center,
                      qv::VAlign v = qv::VAlign::Middle);

}  // namespace qv::game
