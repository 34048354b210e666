#pragma once
// The characters the chat bubbles' font draws, and a text as the bubble shows it.

#include <string>
#include <string_view>

namespace qv::game {

// The glyph order of the bubble-font picture: apostrophe, space, then each Latin letter in capital
// and small form.
inline constexpr std::string_view kBubbleFontCharacters = "' AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";

// The text with every character outside the bubble font left out ("Move!!" gives "Move").
std::string Bubble_font_text(std::string_view text);

}  // namespace qv::game
