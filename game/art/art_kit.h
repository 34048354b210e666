#pragma once

#include <string>
#include <string_view>

#include "engine/gfx/canvas.h"

namespace qv {
class Game;
}

// The art kit: every built-in picture, font and sound of the game, made in code at start.
// Names and frames are listed in art_catalog.h (pictures), glyph_strips.h and
// art_catalog.h (fonts) and sound_art.h (sounds).
namespace qv::art {

struct ArtStats {
  int pictures = 0;
  int fonts = 0;
  int sounds = 0;
  double milliseconds = 0;        // painting, synthesis and registration together
  double deviceMilliseconds = 0;  // opening the sound device before the sounds are added
};

}  // namespace qv::art

// Paints and registers the whole kit into the game's canvas and audio. Registering twice
// does nothing more. Pictures that cannot be made (a missing font file) are registered
// blank with a log line, so every listed name exists.
qv::art::ArtStats Art_registerAll(qv::Game& game);

// The flag picture "spr_flag_" + code in upper case (e.g. "spr_flag_US"), loaded on first
// use from the flag folder; lower-case codes name the same flag. kNoSprite for a code
// without a picture or that is not two letters; both are remembered, so asking every frame
// costs nothing.
qv::SpriteId Art_flag(qv::Game& game, std::string_view countryCode);
// The sprite name of a code's flag ("" for a code that is not two letters).
std::string Art_flagName(std::string_view countryCode);
