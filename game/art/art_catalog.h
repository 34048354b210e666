#pragma once

#include <string>
#include <vector>

namespace qv::art {

// Where a picture belongs; the gallery shows one group per page.
enum class ArtGroup { Table, Panels, Buttons, Marks, Avatars, Signs, Letterings, Glyphs };

struct ArtEntry {
  std::string name;
  ArtGroup group;
  int frames;
  std::string use;  // what draws it, and what its frames mean
};

// Every picture the kit registers at start, by name. Flags ("spr_flag_" + code) come on
// demand and are not listed.
const std::vector<ArtEntry>& pictureTable();

struct TtfFontEntry {
  std::string name;
  bool bold;
  int size;
  std::string use;
};

// The text fonts of the kit (DejaVu); the glyph-strip fonts are in glyphFontTable().
const std::vector<TtfFontEntry>& ttfFontTable();

const char* groupTitle(ArtGroup group);

}  // namespace qv::art
