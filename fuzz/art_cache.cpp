// The art kit kept in the data folder: any bytes in its index and pixels files read as a kit or
// as missing, never more than the files hold. A kit kept and read back is the same kit; its index
// with one byte changed reads as missing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_dir.h"
#include "engine/io/data_folder.h"
#include "game/art/art_cache.h"

namespace {

constexpr const char* kKey = "fuzz key";

// The strip's width is the frame count times 1 to 6, so it divides evenly into frames: 3 frames of
// 4 make 12 pixels. Once the input runs out, the provider returns the lowest value of a range, so
// short inputs still give a kit.
qv::art::ArtBundle bundleFrom(FuzzedDataProvider& input) {
  qv::art::ArtBundle bundle;
  const int pictures = input.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < pictures; ++i) {
    qv::art::Picture& p = bundle.pictures.emplace_back();
    p.name = input.ConsumeRandomLengthString(16);
    p.frames = input.ConsumeIntegralInRange(1, 3);
    p.originX = input.ConsumeIntegralInRange(0, 8);
    p.originY = input.ConsumeIntegralInRange(0, 8);
    p.strip = qv::Image(p.frames * input.ConsumeIntegralInRange(1, 6), input.ConsumeIntegralInRange(1, 6));
    for (int y = 0; y < p.strip.height(); ++y)
      for (int x = 0; x < p.strip.width(); ++x)
        p.strip.set(x, y, {input.ConsumeIntegral<std::uint8_t>(), 0, 0, input.ConsumeIntegral<std::uint8_t>()});
  }
  if (input.ConsumeBool()) {
    qv::art::SoundPcm& s = bundle.sounds.emplace_back();
    s.number = input.ConsumeIntegral<int>();
    s.what = input.ConsumeRandomLengthString(8);
    s.sampleRate = 22050;
    s.samples.assign(input.ConsumeIntegralInRange(0, 16), input.ConsumeIntegral<std::int16_t>());
  }
  return bundle;
}

// Sizes are compared first, since memcmp reads as many bytes as `a` holds and would overrun a
// smaller `b`.
bool samePixels(const qv::Image& a, const qv::Image& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.width()) * a.height() * sizeof(qv::Colour)) == 0;
}

}  // namespace

// The first flag picks the mode: raw bytes as the two files, or a generated kit written, read back
// and then damaged. One folder serves all runs, so a run must write its files before it reads
// them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qv::DataFolder folder(qv::fuzz::Fuzz_scratchDir() / "art");
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    const std::string index = input.ConsumeRandomLengthString(4096);
    FUZZ_CHECK(folder.writeText(qv::art::kArtIndexFile, index), "the scratch index cannot be written");
    FUZZ_CHECK(folder.writeText(qv::art::kArtPixelsFile, input.ConsumeRemainingBytesAsString()),
               "the scratch pixels cannot be written");
    // Results are dropped: what counts is that reading arbitrary files ends without a crash or a
    // memory error. Pixels are read just for an index that was accepted.
    if (auto kept = qv::art::ArtCache_readIndex(folder, kKey))
      for (const qv::art::KeptPicture& p : kept->pictures) (void)qv::art::ArtCache_readPixels(folder, *kept, p);
    return 0;
  }

  const qv::art::ArtBundle bundle = bundleFrom(input);
  const std::size_t flipAt = input.ConsumeIntegral<std::size_t>();
  // Zero is excluded because XOR with 0 would leave the byte as it was, and the last check needs a
  // real change.
  const auto flipBy = static_cast<char>(input.ConsumeIntegralInRange(1, 255));
  if (!qv::art::ArtCache_write(folder, bundle, kKey)) return 0;
  const auto kept = qv::art::ArtCache_readIndex(folder, kKey);
  FUZZ_CHECK(kept.has_value(), "a kept kit reads as missing");
  // Must hold before the loop, which indexes both lists with the same `i`.
  FUZZ_CHECK(kept->pictures.size() == bundle.pictures.size(), "a kept kit reads back with other pictures");
  for (std::size_t i = 0; i < bundle.pictures.size(); ++i) {
    const auto pixels = qv::art::ArtCache_readPixels(folder, *kept, kept->pictures[i]);
    FUZZ_CHECK(pixels && samePixels(*pixels, bundle.pictures[i].strip), "a kept picture reads back as another");
  }
  // Runs while the index is still undamaged, so the key alone can be the reason for the refusal.
  FUZZ_CHECK(!qv::art::ArtCache_readIndex(folder, "another key"), "a kit reads under another key");

  std::string index = folder.readText(qv::art::kArtIndexFile).value();
  // The remainder brings any position into the text: with 100 bytes, 257 changes byte 57.
  index[flipAt % index.size()] = static_cast<char>(index[flipAt % index.size()] ^ flipBy);
  FUZZ_CHECK(folder.writeText(qv::art::kArtIndexFile, index), "the scratch index cannot be written");
  FUZZ_CHECK(!qv::art::ArtCache_readIndex(folder, kKey), "a changed index reads as a kit");
  return 0;
}
