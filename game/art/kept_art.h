#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "engine/io/data_folder.h"
#include "game/art/art_bundle.h"
#include "game/art/art_cache.h"

namespace qv::art {

// The kit kept in the data folder, as the source of its pictures' pixels while the game runs.
// Pixels that turn out damaged when a picture is first drawn make it paint the whole kit anew,
// once, and keep it again; the picture (and every later one) then comes from that painting.
class KeptArt {
 public:
  KeptArt(DataFolder folder, FontFiles files, std::string key, KeptIndex index);

  const KeptIndex& index() const { return index_; }
  // The pixels of picture `i` of the index.
  std::optional<Image> pixels(std::size_t i);

 private:
  std::optional<Image> fromPainting(const KeptPicture& picture);

  DataFolder folder_;
  FontFiles files_;
  std::string key_;
  KeptIndex index_;
  std::optional<ArtBundle> painted_;
};

// The kit as one start meets it: kept from an earlier start (pixels still on disk), or painted
// now (pixels at hand, and kept for the next start when the folder can be written).
struct StartArt {
  std::shared_ptr<KeptArt> kept;
  std::optional<ArtBundle> painted;
  const std::vector<SoundPcm>& sounds() const { return kept ? kept->index().sounds : painted->sounds; }
};

StartArt Art_open(const DataFolder& folder, const FontFiles& files);
// As Art_open, but a kit it paints and manages to keep comes back as kept: the painting is let
// go at once and each picture's pixels are read back when it is first drawn, so a first start
// never holds the whole kit as pixels beside the textures made of it.
StartArt Art_openForDrawing(const DataFolder& folder, const FontFiles& files);
// The kit painted, kept nowhere.
StartArt Art_paint(const FontFiles& files);

}  // namespace qv::art
