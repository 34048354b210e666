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
// once, into the folder, and read on from there; where even that cannot be kept or read, the
// picture (and every later one) comes from a painting held in memory.
class KeptArt {
 public:
  KeptArt(DataFolder folder, FontFiles files, std::string key, KeptIndex index);

  const KeptIndex& index() const { return index_; }
  // The pixels of picture `i` of the index.
  std::optional<Image> pixels(std::size_t i);

 private:
  // True when the kit painted anew is kept with every picture of the same shape as before.
  bool repaintIntoFolder();
  std::optional<Image> fromPainting(const KeptPicture& picture);

  DataFolder folder_;
  FontFiles files_;
  std::string key_;
  KeptIndex index_;
  bool repainted_ = false;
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
// As Art_open, but a kit it paints is written to the folder a group at a time as the groups are
// painted, and comes back as kept: each picture's pixels are read back when it is first drawn,
// so a first start never holds the whole kit as pixels. Where the folder cannot be written the
// painting itself is the kit.
StartArt Art_openForDrawing(const DataFolder& folder, const FontFiles& files);
// The kit painted, kept nowhere.
StartArt Art_paint(const FontFiles& files);

// Paints the kit into the folder under `key`, each group let go once written; the index as
// kept, or nullopt (with a log line) when the folder would not take it.
std::optional<KeptIndex> Art_paintIntoFolder(const DataFolder& folder, const FontFiles& files, const std::string& key);

}  // namespace qv::art
