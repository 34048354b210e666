#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/ink.h"
#include "engine/io/data_folder.h"
#include "game/art/art_bundle.h"

// The art kit kept in the data folder between starts, in two files: an index (every picture's
// name, size, origin, inked columns, and where its pixels lie, plus the sounds), a checked
// record read whole at start; and the pixels, read a picture at a time when it is first drawn.
// Each picture's pixels carry their own checksum, and both files carry the same stamp, so a
// pixels file of another write is never taken for this one.
namespace qv::art {

inline constexpr const char* kArtIndexFile = "art_kit.index";
inline constexpr const char* kArtPixelsFile = "art_kit.pixels";

struct KeptPicture {
  std::string name;
  int frames = 1;
  double originX = 0;
  double originY = 0;
  int width = 0;  // of the whole strip
  int height = 0;
  std::vector<InkSpan> ink;  // per frame
  std::uint64_t offset = 0;  // of its pixels in the pixels file
  std::uint64_t checksum = 0;
};

struct KeptIndex {
  std::uint64_t stamp = 0;
  std::vector<KeptPicture> pictures;
  std::vector<SoundPcm> sounds;
};

// What the painted kit depends on beyond its own code: the kit's version, the scale it is
// painted at, the program that paints it (a new build may paint differently) and the font
// files (another file, or the same one changed). A kept kit of another key is stale. Empty
// where the running program cannot be told apart from an older build: nothing is kept there,
// since a kit kept by the older build would never be known as stale.
std::string ArtCache_key(const FontFiles& files);

// Keeps the kit under this key: the pixels first, then the index that names them, each
// replacing its file whole. False (with a log line) when the folder cannot be written.
bool ArtCache_write(const DataFolder& folder, const ArtBundle& bundle, const std::string& key);

// Keeps a kit handed over a group of pictures at a time, so only a group need be held: each
// group's pixels go to the pixels file as they come, and finish() puts that file in place,
// then the index naming every picture in the order of the group numbers. Until then the kit
// kept before stays as it was.
class ArtCacheWriter {
 public:
  // Starts the pixels file; ok() is false (with a log line) when it cannot be.
  ArtCacheWriter(const DataFolder& folder, std::string key, std::size_t groups);
  ~ArtCacheWriter();
  ArtCacheWriter(const ArtCacheWriter&) = delete;
  ArtCacheWriter& operator=(const ArtCacheWriter&) = delete;

  // False once any write has failed (each failure logged where it happened).
  bool ok() const;
  // Writes the pixels of group `group`: each number below the count given at the start, once;
  // a group refused ends the writing.
  bool add(std::size_t group, const PictureList& pictures);
  // The index as kept, or nullopt (with a log line) when the kit could not be kept whole.
  std::optional<KeptIndex> finish(std::vector<SoundPcm> sounds);

 private:
  DataFolder folder_;
  std::string key_;
  std::uint64_t stamp_;
  std::uint64_t offset_;
  std::unique_ptr<AtomicFileWriter> pixels_;
  std::vector<std::vector<KeptPicture>> groups_;
  std::vector<bool> added_;
};

// The index when it is whole, has this key and its pixels file is there at its full size;
// nullopt (with a log line saying why, except when nothing is kept) otherwise.
std::optional<KeptIndex> ArtCache_readIndex(const DataFolder& folder, const std::string& key);

// One picture's pixels; nullopt (with a log line) when the file is gone, of another write, or
// the pixels do not match their checksum.
std::optional<Image> ArtCache_readPixels(const DataFolder& folder, const KeptIndex& index,
                                         const KeptPicture& picture);

}  // namespace qv::art
