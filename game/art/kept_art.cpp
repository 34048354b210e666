#include "game/art/kept_art.h"

#include <utility>

#include "engine/base/log.h"

namespace qv::art {

KeptArt::KeptArt(DataFolder folder, FontFiles files, std::string key, KeptIndex index)
    : folder_(std::move(folder)), files_(std::move(files)), key_(std::move(key)), index_(std::move(index)) {}

std::optional<Image> KeptArt::pixels(std::size_t i) {
  if (i >= index_.pictures.size()) return std::nullopt;
  const KeptPicture& picture = index_.pictures[i];
  if (!painted_) {
    if (std::optional<Image> strip = ArtCache_readPixels(folder_, index_, picture)) return strip;
    logLine("art", "painting the art kit anew for the pictures still to be drawn");
    painted_ = Art_paintBundle(files_);
    ArtCache_write(folder_, *painted_, key_);
  }
  return fromPainting(picture);
}

// Each painted picture is handed over once, so the painting's memory goes as it is drawn.
std::optional<Image> KeptArt::fromPainting(const KeptPicture& picture) {
  for (Picture& p : painted_->pictures) {
    if (p.name != picture.name || p.strip.empty()) continue;
    if (p.strip.width() != picture.width || p.strip.height() != picture.height) return std::nullopt;
    return std::exchange(p.strip, Image());
  }
  return std::nullopt;
}

StartArt Art_open(const DataFolder& folder, const FontFiles& files) {
  std::string key = ArtCache_key(files);
  if (key.empty()) return Art_paint(files);
  StartArt art;
  if (std::optional<KeptIndex> index = ArtCache_readIndex(folder, key)) {
    art.kept = std::make_shared<KeptArt>(folder, files, std::move(key), std::move(*index));
    return art;
  }
  art = Art_paint(files);
  ArtCache_write(folder, *art.painted, key);
  return art;
}

StartArt Art_openForDrawing(const DataFolder& folder, const FontFiles& files) {
  StartArt art = Art_open(folder, files);
  if (art.kept) return art;
  std::string key = ArtCache_key(files);
  if (key.empty()) return art;
  std::optional<KeptIndex> index = ArtCache_readIndex(folder, key);
  if (!index) return art;
  StartArt kept;
  kept.kept = std::make_shared<KeptArt>(folder, files, std::move(key), std::move(*index));
  return kept;
}

StartArt Art_paint(const FontFiles& files) {
  StartArt art;
  art.painted = Art_paintBundle(files);
  return art;
}

}  // namespace qv::art
