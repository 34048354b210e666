#include "game/art/art_cache.h"

#include <cstdint>

#include "engine/base/log.h"
#include "engine/io/checked_record.h"

namespace qv::art {
namespace {

// Raise when a painter changes what it paints without the program changing (it always does
// today, so this guards the file format as much as the pictures).
constexpr int kArtVersion = 1;
// The kit is painted at one size; a kit painted for a denser screen would be another key.
constexpr int kArtScale = 1;
constexpr char kMagic[8] = {'Q', 'V', 'A', 'R', 'T', 'K', 'I', 'T'};

// Bounds on what a kept kit may hold, far above what the kit makes, so a damaged count can
// never ask for more memory than the file could fill.
constexpr std::size_t kMaxKey = 4096;
constexpr std::size_t kMaxName = 256;
constexpr std::uint32_t kMaxItems = 4096;
constexpr std::int32_t kMaxSide = 16384;

std::string fileIdentity(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return path.string() + " (missing)";
  const auto changed = std::filesystem::last_write_time(path, ec).time_since_epoch().count();
  return path.string() + " " + std::to_string(size) + " " + std::to_string(changed);
}

std::string programIdentity() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("program (unknown)") : fileIdentity(self);
}

void putPicture(CheckedRecordWriter& out, const Picture& p) {
  out.putString(p.name);
  out.putValue(static_cast<std::int32_t>(p.frames));
  out.putValue(p.originX);
  out.putValue(p.originY);
  out.putValue(static_cast<std::int32_t>(p.strip.width()));
  out.putValue(static_cast<std::int32_t>(p.strip.height()));
  out.put(p.strip.data(), static_cast<std::size_t>(p.strip.width()) * p.strip.height() * sizeof(Colour));
}

void putSound(CheckedRecordWriter& out, const SoundPcm& s) {
  out.putValue(static_cast<std::int32_t>(s.number));
  out.putString(s.what);
  out.putValue(static_cast<std::int32_t>(s.sampleRate));
  out.putValue(static_cast<std::uint8_t>(s.loops ? 1 : 0));
  out.putValue(static_cast<std::uint32_t>(s.samples.size()));
  out.put(s.samples.data(), s.samples.size() * sizeof(std::int16_t));
}

bool takePicture(CheckedRecordReader& in, Picture& p) {
  std::int32_t frames = 0, width = 0, height = 0;
  if (!in.takeString(p.name, kMaxName) || !in.takeValue(frames) || !in.takeValue(p.originX) ||
      !in.takeValue(p.originY) || !in.takeValue(width) || !in.takeValue(height))
    return false;
  if (frames < 1 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) * height * sizeof(Colour);
  if (bytes > in.left()) return false;
  p.frames = frames;
  p.strip = Image(width, height);
  return in.take(p.strip.data(), bytes);
}

bool takeSound(CheckedRecordReader& in, SoundPcm& s) {
  std::int32_t number = 0, rate = 0;
  std::uint8_t loops = 0;
  std::uint32_t count = 0;
  if (!in.takeValue(number) || !in.takeString(s.what, kMaxName) || !in.takeValue(rate) ||
      !in.takeValue(loops) || !in.takeValue(count))
    return false;
  if (static_cast<std::uint64_t>(count) * sizeof(std::int16_t) > in.left()) return false;
  s.number = number;
  s.sampleRate = rate;
  s.loops = loops != 0;
  s.samples.resize(count);
  return in.take(s.samples.data(), s.samples.size() * sizeof(std::int16_t));
}

// The pictures and sounds, each list led by its count.
template <class Item, class Take>
bool takeList(CheckedRecordReader& in, std::vector<Item>& list, Take&& take) {
  std::uint32_t count = 0;
  if (!in.takeValue(count) || count > kMaxItems) return false;
  list.resize(count);
  for (Item& item : list)
    if (!take(in, item)) return false;
  return true;
}

}  // namespace

std::string ArtCache_key(const FontFiles& files) {
  return "art " + std::to_string(kArtVersion) + "; scale " + std::to_string(kArtScale) + "; " +
         programIdentity() + "; " + fileIdentity(files.regular) + "; " + fileIdentity(files.bold) +
         "; " + fileIdentity(files.emoji);
}

std::string ArtCache_record(const ArtBundle& bundle, const std::string& key) {
  CheckedRecordWriter out;
  out.put(kMagic, sizeof kMagic);
  out.putString(key);
  out.putValue(static_cast<std::uint32_t>(bundle.pictures.size()));
  for (const Picture& p : bundle.pictures) putPicture(out, p);
  out.putValue(static_cast<std::uint32_t>(bundle.sounds.size()));
  for (const SoundPcm& s : bundle.sounds) putSound(out, s);
  return out.finish();
}

std::optional<ArtBundle> ArtCache_read(const std::filesystem::path& path, const std::string& key) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  CheckedRecordReader in(path);
  char magic[sizeof kMagic] = {};
  std::string keptKey;
  if (!in.take(magic, sizeof magic) || std::string_view(magic, sizeof magic) != std::string_view(kMagic, sizeof kMagic) ||
      !in.takeString(keptKey, kMaxKey)) {
    logLine("art", "the kept art kit " + path.string() + " is not one; painting it anew");
    return std::nullopt;
  }
  if (keptKey != key) {
    logLine("art", "the kept art kit was made by another build or from other fonts; painting it anew");
    return std::nullopt;
  }
  ArtBundle bundle;
  if (!takeList(in, bundle.pictures, takePicture) || !takeList(in, bundle.sounds, takeSound) || !in.finish()) {
    logLine("art", "the kept art kit " + path.string() + " is damaged; painting it anew");
    return std::nullopt;
  }
  return bundle;
}

}  // namespace qv::art
