#include "game/online/bubble_font_text.h"

namespace qv::game {

std::string Bubble_font_text(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  // A byte of a multi-byte character is never in the set, so such characters drop out whole.
  for (char c : text)
    if (kBubbleFontCharacters.find(c) != std::string_view::npos) shown += c;
  return shown;
}

}  // namespace qv::game
