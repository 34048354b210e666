/*
 * Supplies the art kit either from files kept in the data folder or from a fresh painting. The
 * opening functions derive a key from the fonts, look for an index kept under it, and paint when
 * there is none. A KeptArt then serves pixels picture by picture, falling back from the disk to
 * one repaint into the folder and finally to a painting in memory.
 */
#include "game/art/kept_art.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"

namespace qv::art {
namespace {

// Offsets and checksums are left out because a new painting may change them. Order and count
// matter, since the caller then copies by position.
bool sameShapes(const std::vector<KeptPicture>& a, const std::vector<KeptPicture>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const KeptPicture& p, const KeptPicture& q) {
    return p.name == q.name && p.frames == q.frames && p.width == q.width && p.height == q.height;
  });
}

}  // namespace

KeptArt::KeptArt(DataFolder folder, FontFiles files, std::string key, KeptIndex index)
    : folder_(std::move(folder)), files_(std::move(files)), key_(std::move(key)), index_(std::move(index)) {}

std::optional<Image> KeptArt::pixels(std::size_t i) {
  if (i >= index_.pictures.size()) return std::nullopt;
  // Once there is a painting in memory, the folder is not read again.
  if (!painted_) {
    if (std::optional<Image> strip = ArtCache_readPixels(folder_, index_, index_.pictures[i])) return strip;
    // If damage shows up again after the one repaint, the next step is the painting in memory.
    if (!repainted_ && repaintIntoFolder())
      if (std::optional<Image> strip = ArtCache_readPixels(folder_, index_, index_.pictures[i])) return strip;
    logLine("art", "painting the art kit anew in memory for the pictures still to be drawn");
    painted_ = Art_paintBundle(files_);
  }
  return fromPainting(index_.pictures[i]);
}

bool KeptArt::repaintIntoFolder() {
  // Set before the work starts, so a failed attempt also counts and is not repeated for every
  // picture.
  repainted_ = true;
  logLine("art", "painting the art kit anew into " + folder_.root().string());
  std::optional<KeptIndex> index = Art_paintIntoFolder(folder_, files_, key_);
  if (!index) return false;
  if (!sameShapes(index->pictures, index_.pictures)) {
    logLine("art", "the art kit painted anew differs in shape from the one registered");
    return false;
  }
  // The pictures stay as registered (and as those holding the index see them); only where
  // their pixels lie is new.
  index_.stamp = index->stamp;
  // Matching by position is sound only because sameShapes has passed.
  for (std::size_t i = 0; i < index_.pictures.size(); ++i) {
    index_.pictures[i].offset = index->pictures[i].offset;
    index_.pictures[i].checksum = index->pictures[i].checksum;
  }
  return true;
}

// Each painted picture is handed over once, so the painting's memory goes as it is drawn.
std::optional<Image> KeptArt::fromPainting(const KeptPicture& picture) {
  for (Picture& p : painted_->pictures) {
    // A strip already handed over is empty and is skipped, so asking twice for the same picture
    // gives nullopt.
    if (p.name != picture.name || p.strip.empty()) continue;
    if (p.strip.width() != picture.width || p.strip.height() != picture.height) return std::nullopt;
    return std::exchange(p.strip, Image());
  }
  return std::nullopt;
}

std::optional<KeptIndex> Art_paintIntoFolder(const DataFolder& folder, const FontFiles& files, const std::string& key) {
  ArtCacheWriter writer(folder, key, Art_groupCount());
  // Checked first, to avoid painting a whole kit that cannot be stored.
  if (!writer.ok()) return std::nullopt;
  std::vector<SoundPcm> sounds = Art_paintGroups(files, [&](std::size_t group, PictureList& pictures) {
    writer.add(group, pictures);
    // The group's pixels are released here, which keeps memory to about one group at a time.
    pictures.clear();
  });
  return writer.finish(std::move(sounds));
}

StartArt Art_open(const DataFolder& folder, const FontFiles& files) {
  std::string key = ArtCache_key(files);
  // Without a key nothing can be looked up or stored, so the kit is just painted.
  if (key.empty()) return Art_paint(files);
  StartArt art;
  if (std::optional<KeptIndex> index = ArtCache_readIndex(folder, key)) {
    art.kept = std::make_shared<KeptArt>(folder, files, std::move(key), std::move(*index));
    return art;
  }
  art = Art_paint(files);
  // The result is returned as painted whether or not this write succeeds.
  ArtCache_write(folder, *art.painted, key);
  return art;
}

StartArt Art_openForDrawing(const DataFolder& folder, const FontFiles& files) {
  std::string key = ArtCache_key(files);
  if (key.empty()) return Art_paint(files);
  std::optional<KeptIndex> index = ArtCache_readIndex(folder, key);
  if (!index) index = Art_paintIntoFolder(folder, files, key);
  // The groups painted for the folder are already gone by now, so this fallback paints everything
  // a second time.
  if (!index) return Art_paint(files);
  StartArt art;
  art.kept = std::make_shared<KeptArt>(folder, files, std::move(key), std::move(*index));
  return art;
}

StartArt Art_paint(const FontFiles& files) {
  StartArt art;
  art.painted = Art_paintBundle(files);
  return art;
}

}  // namespace qv::art
