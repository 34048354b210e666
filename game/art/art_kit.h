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

// Where a start takes the kit from. The client keeps it in its data folder, so a start reads
// what an earlier one painted; tests and tools that make a game for a moment paint it, and
// leave no 40 MB of pixels behind in their folders.
enum class ArtSource { Paint, KeptInDataFolder };

}  // namespace qv::art

// Makes (or reads back) and registers the whole kit into the game's canvas and audio.
// Registering twice does nothing more. Pictures that cannot be made (a missing font file)
// are registered blank with a log line, so every listed name exists. A kit read back from
// the data folder reads each picture's pixels when the picture is first drawn.
qv::art::ArtStats Art_registerAll(qv::Game& game, qv::art::ArtSource source = qv::art::ArtSource::Paint);

// The flag picture "spr_flag_" + code in upper case (e.g. "spr_flag_US"), loaded on first
// use from the flag folder; lower-case codes name the same flag. kNoSprite for a code
// without a picture or that is not two letters; both are remembered, so asking every frame
// costs nothing.
qv::SpriteId Art_flag(qv::Game& game, std::string_view countryCode);
// The sprite name of a code's flag ("" for a code that is not two letters).
std::string Art_flagName(std::string_view countryCode);
