#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/gfx/image.h"

namespace qv::art {

class TextRaster;

// What a lettering's text sits on.
enum class Plate { None, GreenRibbon, RedRibbon };
// How its text looks: white with a dark rim (buttons), or brass-gold (titles).
enum class Ink { Button, Title };

// A picture whose text is drawn per language: frame 0 English, 1 Spanish, 2 Russian.
// A few hold more frames (see `texts`); every frame has the same size.
struct Lettering {
  std::string name;
  int width = 0;
  int height = 0;
  int fontSize = 0;
  Ink ink = Ink::Button;
  Plate plate = Plate::None;
  std::vector<std::string> texts;
};

std::span<const Lettering> letteringTable();
// One frame: the text fitted into the frame (shrunk when too wide), on its plate.
Image paintLetteringFrame(const Lettering& lettering, const std::string& text, TextRaster& raster);

}  // namespace qv::art
