#include "game/art/art_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "engine/io/data_folder.h"
#include "engine/testing/scratch_folder.h"

namespace qv::art {
namespace {

namespace fs = std::filesystem;

const FontFiles kFonts{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                       "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"};

// The first picture or sound that differs, or "" when the two kits are the same.
std::string firstDifference(const ArtBundle& a, const ArtBundle& b) {
  if (a.pictures.size() != b.pictures.size()) return "picture count";
  for (std::size_t i = 0; i < a.pictures.size(); ++i) {
    const Picture& p = a.pictures[i];
    const Picture& q = b.pictures[i];
    const std::size_t bytes = static_cast<std::size_t>(p.strip.width()) * p.strip.height() * sizeof(Colour);
    if (p.name != q.name || p.frames != q.frames || p.originX != q.originX || p.originY != q.originY ||
        p.strip.width() != q.strip.width() || p.strip.height() != q.strip.height() ||
        std::memcmp(p.strip.data(), q.strip.data(), bytes) != 0)
      return "picture " + p.name;
  }
  if (a.sounds.size() != b.sounds.size()) return "sound count";
  for (std::size_t i = 0; i < a.sounds.size(); ++i) {
    const SoundPcm& s = a.sounds[i];
    const SoundPcm& t = b.sounds[i];
    if (s.number != t.number || s.what != t.what || s.sampleRate != t.sampleRate || s.loops != t.loops ||
        s.samples != t.samples)
      return "sound " + s.what;
  }
  return "";
}

class ArtCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { painted = new ArtBundle(Art_paintBundle(kFonts)); }
  static void TearDownTestSuite() {
    delete painted;
    painted = nullptr;
  }

  std::string cacheBytes() const { return folder.readText(kArtCacheFile).value_or(""); }
  void writeCache(const std::string& bytes) const { ASSERT_TRUE(folder.writeText(kArtCacheFile, bytes)); }
  // True when the folder now keeps a whole kit of the current key.
  bool keepsCurrentKit() const {
    std::optional<ArtBundle> kept = ArtCache_read(*folder.pathOf(kArtCacheFile), ArtCache_key(kFonts));
    return kept && firstDifference(*kept, *painted).empty();
  }

  static ArtBundle* painted;
  ScratchFolder scratch;
  DataFolder folder{scratch.path() / "data"};
};

ArtBundle* ArtCacheTest::painted = nullptr;

TEST_F(ArtCacheTest, AFirstStartPaintsTheKitAndKeepsIt) {
  EXPECT_EQ(firstDifference(Art_loadOrPaintBundle(folder, kFonts), *painted), "");
  EXPECT_TRUE(keepsCurrentKit());
}

TEST_F(ArtCacheTest, AWholeKeptKitIsUsedAsItIs) {
  // A kit that painting would never give proves the start read it rather than painting.
  ArtBundle small;
  small.pictures.push_back(painted->pictures.front());
  small.sounds.push_back(painted->sounds.front());
  writeCache(ArtCache_record(small, ArtCache_key(kFonts)));
  EXPECT_EQ(firstDifference(Art_loadOrPaintBundle(folder, kFonts), small), "");
}

TEST_F(ArtCacheTest, ADamagedKeptKitIsPaintedAnewAndReplaced) {
  const std::string whole = ArtCache_record(*painted, ArtCache_key(kFonts));
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  const Damage damages[] = {
      {"a pixel changed", [](std::string b) { b[b.size() / 2] ^= 0x01; return b; }},
      {"the last sound changed", [](std::string b) { b[b.size() - 20] ^= 0x40; return b; }},
      {"the checksum changed", [](std::string b) { b.back() ^= 0x01; return b; }},
      {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"a byte more", [](std::string b) { return b + '\0'; }},
      {"empty", [](std::string) { return std::string(); }},
      {"not a kit", [](std::string) { return std::string("{\"json\": true}"); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    writeCache(d.apply(whole));
    EXPECT_EQ(firstDifference(Art_loadOrPaintBundle(folder, kFonts), *painted), "");
    EXPECT_TRUE(keepsCurrentKit());
  }
}

TEST_F(ArtCacheTest, AKitKeptUnderAnotherKeyIsStaleAndReplaced) {
  ArtBundle small;
  small.pictures.push_back(painted->pictures.front());
  writeCache(ArtCache_record(small, ArtCache_key(kFonts) + " of an older build"));
  EXPECT_EQ(firstDifference(Art_loadOrPaintBundle(folder, kFonts), *painted), "");
  EXPECT_TRUE(keepsCurrentKit());
}

TEST_F(ArtCacheTest, AnUnwritableDataFolderStillGivesTheWholeKit) {
  std::ofstream(scratch.path() / "a-file") << "not a folder";
  DataFolder below{scratch.path() / "a-file" / "data"};
  EXPECT_EQ(firstDifference(Art_loadOrPaintBundle(below, kFonts), *painted), "");
  EXPECT_FALSE(fs::exists(scratch.path() / "a-file" / "data"));
}

TEST_F(ArtCacheTest, TheKeyFollowsTheFontFiles) {
  const fs::path copy = scratch.path() / "Regular.ttf";
  fs::copy_file(kFonts.regular, copy);
  FontFiles moved = kFonts;
  moved.regular = copy.string();
  const std::string before = ArtCache_key(moved);
  EXPECT_NE(before, ArtCache_key(kFonts));
  std::ofstream(copy, std::ios::app) << "changed";
  EXPECT_NE(ArtCache_key(moved), before);
  fs::remove(copy);
  EXPECT_NE(ArtCache_key(moved), before);
}

}  // namespace
}  // namespace qv::art
