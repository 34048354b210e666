/*
 * Keeps a painted art kit on disk as a checked index and a raw pixels file, and takes it back only
 * when the two agree. A writer stamps the pixels file as it opens it, add() appends strips while
 * noting their offsets and checksums, and finish() puts the pixels in place before the index that
 * describes them. Reading runs in two stages: ArtCache_readIndex settles whether the kit can be
 * used at all, and ArtCache_readPixels later fetches and verifies one strip. The put and take
 * helpers mirror each other field by field, so neither side can change alone.
 */
#include "game/art/art_cache.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/base/log.h"
#include "engine/io/checked_record.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"

namespace qv::art {
namespace {

// Raise when a painter changes what it paints without the program changing, or the files
// change their layout.
constexpr int kArtVersion = 1;
// The kit is painted at one size; a kit painted for a denser screen would be another key.
constexpr int kArtScale = 1;
// Eight bytes without a terminating zero, so writing and comparing both pass the length
// explicitly.
constexpr char kMagic[8] = {'Q', 'V', 'A', 'R', 'T', 'I', 'D', 'X'};

// Bounds on what a kept index may hold, far above what the kit makes, so a damaged count can
// never ask for more memory than the file could fill.
constexpr std::size_t kMaxKey = 4096;
constexpr std::size_t kMaxName = 256;
// Applies to the picture list and the sound list separately, through takeList.
constexpr std::uint32_t kMaxItems = 4096;
// Limits the whole strip, not one frame: 40 frames of 400 pixels make 16000 and pass, 41 make
// 16400 and are refused.
constexpr std::int32_t kMaxSide = 16384;

// Path, size and write time stand in for the contents, so no file has to be read to build a key. A
// file that cannot be sized still gives a text of its own, and the key changes once the file
// appears.
std::string fileIdentity(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return path.string() + " (missing)";
  const auto changed = std::filesystem::last_write_time(path, ec).time_since_epoch().count();
  return path.string() + " " + std::to_string(size) + " " + std::to_string(changed);
}

// Empty where the system does not say which program file runs.
std::string programIdentity() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : fileIdentity(self);
}

std::size_t pixelBytes(int width, int height) {
  // Both sides are widened before multiplying, so the product is not computed in int; the largest
  // strip a kept index may name has 16384 * 16384 = 268435456 pixels, before the size of a colour
  // is counted.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Colour);
}

// The writer and ArtCache_readPixels both come through here, so the starting value and the byte
// count are the same on both sides.
std::uint64_t pixelChecksum(const Image& strip) {
  return CheckedRecord_chain(0, strip.data(), pixelBytes(strip.width(), strip.height()));
}

void putPicture(CheckedRecordWriter& out, const KeptPicture& p) {
  out.putString(p.name);
  out.putValue(static_cast<std::int32_t>(p.frames));
  out.putValue(p.originX);
  out.putValue(p.originY);
  out.putValue(static_cast<std::int32_t>(p.width));
  out.putValue(static_cast<std::int32_t>(p.height));
  // No count is written: takePicture expects p.frames spans, so a list of another length would
  // shift every field after it.
  for (const InkSpan& span : p.ink) {
    out.putValue(static_cast<std::int32_t>(span.left));
    out.putValue(static_cast<std::int32_t>(span.width));
  }
  out.putValue(p.offset);
  out.putValue(p.checksum);
}

void putSound(CheckedRecordWriter& out, const SoundPcm& s) {
  out.putValue(static_cast<std::int32_t>(s.number));
  out.putString(s.what);
  out.putValue(static_cast<std::int32_t>(s.sampleRate));
  out.putValue(static_cast<std::uint8_t>(s.loops ? 1 : 0));
  // Counts samples, not bytes: 1000 here is followed by 2000 bytes.
  out.putValue(static_cast<std::uint32_t>(s.samples.size()));
  out.put(s.samples.data(), s.samples.size() * sizeof(std::int16_t));
}

// On false the picture may be half filled; ArtCache_readIndex then drops the whole index.
bool takePicture(CheckedRecordReader& in, KeptPicture& p) {
  std::int32_t frames = 0, width = 0, height = 0;
  if (!in.takeString(p.name, kMaxName) || !in.takeValue(frames) || !in.takeValue(p.originX) ||
      !in.takeValue(p.originY) || !in.takeValue(width) || !in.takeValue(height))
    return false;
  // Must come before p.ink is sized by frames. As frames may not exceed width, nor width kMaxSide,
  // a damaged count asks for at most 16384 spans, and a frame is at least one column wide on
  // average.
  if (frames < 1 || width < frames || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  p.frames = frames;
  p.width = width;
  p.height = height;
  p.ink.resize(frames);
  for (InkSpan& span : p.ink) {
    std::int32_t left = 0, inked = 0;
    if (!in.takeValue(left) || !in.takeValue(inked)) return false;
    span = {left, inked};
  }
  // The offset cannot be judged here, where the size of the pixels file is unknown; fitsPixelsFile
  // does that afterwards.
  return in.takeValue(p.offset) && in.takeValue(p.checksum);
}

bool takeSound(CheckedRecordReader& in, SoundPcm& s) {
  std::int32_t number = 0, rate = 0;
  std::uint8_t loops = 0;
  std::uint32_t count = 0;
  if (!in.takeValue(number) || !in.takeString(s.what, kMaxName) || !in.takeValue(rate) ||
      !in.takeValue(loops) || !in.takeValue(count))
    return false;
  // Compared with the bytes still unread before the samples are allocated. The product is taken in
  // 64 bits because in 32 bits 2147483648 samples would come to 0 bytes and pass.
  if (static_cast<std::uint64_t>(count) * sizeof(std::int16_t) > in.left()) return false;
  s.number = number;
  s.sampleRate = rate;
  s.loops = loops != 0;
  s.samples.resize(count);
  return in.take(s.samples.data(), s.samples.size() * sizeof(std::int16_t));
}

// Reads a count, then that many items through `take`, stopping at the first that fails. The list
// already has its full length by then, so its contents mean something only when this returns true.
template <class Item, class Take>
bool takeList(CheckedRecordReader& in, std::vector<Item>& list, Take&& take) {
  std::uint32_t count = 0;
  if (!in.takeValue(count) || count > kMaxItems) return false;
  list.resize(count);
  for (Item& item : list)
    if (!take(in, item)) return false;
  return true;
}

// Every picture lies inside the pixels file, after its stamp.
bool fitsPixelsFile(const KeptIndex& index, std::uintmax_t fileSize) {
  for (const KeptPicture& p : index.pictures) {
    const std::uint64_t bytes = pixelBytes(p.width, p.height);
    // The offset is compared with the file size before the subtraction, which is unsigned and
    // would wrap otherwise. In a file of 1000 bytes, a picture at 900 may take 100 bytes but not
    // 101; no picture may start inside the first 8, which are the stamp.
    if (p.offset < sizeof index.stamp || p.offset > fileSize || bytes > fileSize - p.offset) return false;
  }
  return true;
}

// Owns the handle, hence no copying: two owners would close it twice. A failed open is kept as
// null and shows up as a failed read(), so callers have one result to test.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "rb")) {}
  ~OpenFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // Seeks from the start of the file each time, so reads do not depend on one another. A short
  // read counts as failure, though some of the buffer may have been overwritten.
  bool read(void* bytes, std::size_t count, std::uint64_t at) {
    return file_ != nullptr && std::fseek(file_, static_cast<long>(at), SEEK_SET) == 0 &&
           std::fread(bytes, 1, count, file_) == count;
  }

 private:
  std::FILE* file_;
};

}  // namespace

std::string ArtCache_key(const FontFiles& files) {
  const std::string program = programIdentity();
  if (program.empty()) return "";
  // Paths are part of the key, so a font moved to another folder makes the kit stale even when its
  // bytes are unchanged.
  return "art " + std::to_string(kArtVersion) + "; scale " + std::to_string(kArtScale) + "; " +
         program + "; " + fileIdentity(files.regular) + "; " + fileIdentity(files.bold) +
         "; " + fileIdentity(files.emoji);
}

// The stamp joins two random draws and is new for each writer, which is how files of different
// writes are told apart. offset_ starts just behind it, at 8, where the first strip goes.
ArtCacheWriter::ArtCacheWriter(const DataFolder& folder, std::string key, std::size_t groups)
    : folder_(folder),
      key_(std::move(key)),
      stamp_((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()),
      offset_(sizeof stamp_),
      pixels_(folder.startFile(kArtPixelsFile, DataFolder::Sync::CacheOnly)),
      groups_(groups),
      added_(groups, false) {
  // The pixels file is the stamp, then every picture's pixels as its group comes.
  if (pixels_) pixels_->write({reinterpret_cast<const char*>(&stamp_), sizeof stamp_});
  if (!ok()) logLine("art", "the art kit cannot be kept in " + folder_.root().string() + "; the next start paints it again");
}

// Defined here rather than in the header because deleting through the unique_ptr needs
// AtomicFileWriter to be a complete type.
ArtCacheWriter::~ArtCacheWriter() = default;

// A null pixels_ means either that the file could not be started or that add() refused a group.
bool ArtCacheWriter::ok() const { return pixels_ && pixels_->ok(); }

bool ArtCacheWriter::add(std::size_t group, const PictureList& pictures) {
  if (!ok()) return false;
  if (group >= groups_.size() || added_[group]) {
    logLine("art", "the art kit's group " + std::to_string(group) + " is not one still to be kept; the kit is not kept");
    // Dropping the file makes ok() false for good: later groups are turned away and finish() has
    // nothing to commit.
    pixels_.reset();
    return false;
  }
  // Set for an empty group too, so a group without pictures still counts towards a whole kit.
  added_[group] = true;
  std::vector<KeptPicture>& kept = groups_[group];
  for (const Picture& p : pictures) {
    const std::size_t bytes = pixelBytes(p.strip.width(), p.strip.height());
    // Records offset_ before it moves on: strips of 400 and 600 bytes get offsets 8 and 408, and
    // the next one 1008. Pixels lie in order of arrival, while the entries stay under their
    // group's number. The ink is scanned now so that later starts know it without reading pixels.
    kept.push_back({p.name, p.frames, p.originX, p.originY, p.strip.width(), p.strip.height(),
                    scanInk(p.strip, p.frames), offset_, pixelChecksum(p.strip)});
    if (!pixels_->write({reinterpret_cast<const char*>(p.strip.data()), bytes})) return false;
    offset_ += bytes;
  }
  return true;
}

std::optional<KeptIndex> ArtCacheWriter::finish(std::vector<SoundPcm> sounds) {
  const bool whole = std::find(added_.begin(), added_.end(), false) == added_.end();
  if (!whole) logLine("art", "the art kit was not handed over whole; it is not kept");
  KeptIndex index{stamp_, {}, std::move(sounds)};
  for (std::vector<KeptPicture>& group : groups_)
    for (KeptPicture& p : group) index.pictures.push_back(std::move(p));
  // From here on every group number is out of range for add(), so finish() ends the writer's use.
  groups_.clear();
  CheckedRecordWriter out;
  out.put(kMagic, sizeof kMagic);
  out.putString(key_);
  out.putValue(index.stamp);
  out.putValue(static_cast<std::uint32_t>(index.pictures.size()));
  for (const KeptPicture& p : index.pictures) putPicture(out, p);
  out.putValue(static_cast<std::uint32_t>(index.sounds.size()));
  for (const SoundPcm& s : index.sounds) putSound(out, s);
  const std::string indexBytes = out.finish();
  // Only a view: indexBytes has to outlive the writeParts call.
  const std::string_view indexPart = indexBytes;
  // The order of these conditions matters. A missing group or failed write stops before either
  // file is replaced, and the pixels are committed before the index. If the index then fails, the
  // older index no longer matches the stamp in the new pixels file, and ArtCache_readIndex refuses
  // the pair.
  if (whole && ok() && pixels_->commit() &&
      folder_.writeParts(kArtIndexFile, std::span<const std::string_view>(&indexPart, 1), DataFolder::Sync::CacheOnly))
    return index;
  // A writer that could not start has said so already.
  if (pixels_) logLine("art", "the art kit could not be kept in " + folder_.root().string() + "; the next start paints it again");
  return std::nullopt;
}

// Hands the whole bundle over as the single group 0. The result of add() can be passed over
// because finish() reports its failure as well; the bundle is copied from, not emptied.
bool ArtCache_write(const DataFolder& folder, const ArtBundle& bundle, const std::string& key) {
  ArtCacheWriter writer(folder, key, 1);
  writer.add(0, bundle.pictures);
  return writer.finish(bundle.sounds).has_value();
}

std::optional<KeptIndex> ArtCache_readIndex(const DataFolder& folder, const std::string& key) {
  const std::optional<std::filesystem::path> indexPath = folder.pathOf(kArtIndexFile);
  const std::optional<std::filesystem::path> pixelsPath = folder.pathOf(kArtPixelsFile);
  std::error_code ec;
  if (!indexPath || !pixelsPath || !std::filesystem::exists(*indexPath, ec)) return std::nullopt;
  CheckedRecordReader in(*indexPath);
  char magic[sizeof kMagic] = {};
  std::string keptKey;
  if (!in.take(magic, sizeof magic) || std::string_view(magic, sizeof magic) != std::string_view(kMagic, sizeof kMagic) ||
      !in.takeString(keptKey, kMaxKey)) {
    logLine("art", "the kept art kit " + indexPath->string() + " is not one; painting it anew");
    return std::nullopt;
  }
  // Compared before the remaining fields are read, so an index laid out by another build is turned
  // away as stale instead of being parsed.
  if (keptKey != key) {
    logLine("art", "the kept art kit was made by another build or from other fonts; painting it anew");
    return std::nullopt;
  }
  KeptIndex index;
  // Same order as finish() writes. The record's own finish() comes last, once all fields are
  // taken.
  if (!in.takeValue(index.stamp) || !takeList(in, index.pictures, takePicture) ||
      !takeList(in, index.sounds, takeSound) || !in.finish()) {
    logLine("art", "the kept art kit " + indexPath->string() + " is damaged; painting it anew");
    return std::nullopt;
  }
  std::uint64_t stamp = 0;
  const std::uintmax_t size = std::filesystem::file_size(*pixelsPath, ec);
  // Reads just the stamp and checks that the strips fit the file's size. Altered pixels pass here
  // and are found by ArtCache_readPixels.
  if (ec || !OpenFile(*pixelsPath).read(&stamp, sizeof stamp, 0) || stamp != index.stamp ||
      !fitsPixelsFile(index, size)) {
    logLine("art", "the pixels of the kept art kit are missing, cut short or of another kit; painting it anew");
    return std::nullopt;
  }
  return index;
}

// `picture` has to come from `index`: its offset means something only in the pixels file with that
// stamp.
std::optional<Image> ArtCache_readPixels(const DataFolder& folder, const KeptIndex& index,
                                         const KeptPicture& picture) {
  const std::optional<std::filesystem::path> path = folder.pathOf(kArtPixelsFile);
  if (!path) return std::nullopt;
  OpenFile file(*path);
  std::uint64_t stamp = 0;
  Image strip(picture.width, picture.height);
  // The stamp is checked on each call, since the pixels file may have been replaced after the
  // index was read. The checksum comes last because it needs the strip filled.
  if (!file.read(&stamp, sizeof stamp, 0) || stamp != index.stamp ||
      !file.read(strip.data(), pixelBytes(picture.width, picture.height), picture.offset) ||
      pixelChecksum(strip) != picture.checksum) {
    logLine("art", "the kept pixels of " + picture.name + " are missing or damaged");
    return std::nullopt;
  }
  return strip;
}

}  // namespace qv::art
