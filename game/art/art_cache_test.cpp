/*
 * Runs the kept art kit through real files in a scratch folder and compares what a start gets with
 * a reference kit painted once for the suite. Tests put the folder into some state, such as whole,
 * damaged, stale or partly handed over, then open it with Art_open or Art_openForDrawing. Whether
 * `kept` is set tells reading from painting, firstDifference compares the art itself, and
 * keepsTheKit() asks whether the next start would find a good kit.
 */
#include "game/art/art_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "engine/io/data_folder.h"
#include "engine/testing/scratch_folder.h"
#include "game/art/kept_art.h"

namespace qv::art {
namespace {

namespace fs = std::filesystem;

// System paths, which have to exist where the tests run: TheKeyFollowsTheFontFiles copies the
// regular font, and that copy throws when the file is absent.
const FontFiles kFonts{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                       "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"};

// Sizes are compared first, so memcmp reads the same number of bytes from both images.
bool samePixels(const Image& a, const Image& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.width()) * a.height() * sizeof(Colour)) == 0;
}

bool sameSounds(const std::vector<SoundPcm>& a, const std::vector<SoundPcm>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].number != b[i].number || a[i].what != b[i].what || a[i].sampleRate != b[i].sampleRate ||
        a[i].loops != b[i].loops || a[i].samples != b[i].samples)
      return false;
  return true;
}

// The first thing in which the start's kit differs from `want`, or "" when it is the same
// art: every picture's name, frames, origin, inked columns and pixels, and every sound.
std::string firstDifference(const StartArt& art, const ArtBundle& want) {
  if (!sameSounds(art.sounds(), want.sounds)) return "the sounds";
  // A start that holds its painting is judged by it. Ink is not compared here, as a Picture
  // carries none and its pixels are compared in full.
  if (art.painted) {
    const PictureList& got = art.painted->pictures;
    if (got.size() != want.pictures.size()) return "picture count";
    for (std::size_t i = 0; i < got.size(); ++i) {
      const Picture& p = got[i];
      const Picture& q = want.pictures[i];
      if (p.name != q.name || p.frames != q.frames || p.originX != q.originX || p.originY != q.originY ||
          !samePixels(p.strip, q.strip))
        return "picture " + q.name;
    }
    return "";
  }
  // Without a painting `kept` must be set, because it is dereferenced unchecked.
  const std::vector<KeptPicture>& kept = art.kept->index().pictures;
  if (kept.size() != want.pictures.size()) return "picture count";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const KeptPicture& p = kept[i];
    const Picture& q = want.pictures[i];
    // Asks the KeptArt rather than ArtCache_readPixels, so pixels that are damaged or gone are
    // painted anew on the way. The damage tests count on this loop to read every picture.
    std::optional<Image> pixels = art.kept->pixels(i);
    const std::vector<InkSpan> ink = scanInk(q.strip, q.frames);
    // The form of std::equal with both ends given also fails when the number of spans differs.
    const bool sameInk = std::equal(p.ink.begin(), p.ink.end(), ink.begin(), ink.end(),
                                    [](InkSpan a, InkSpan b) { return a.left == b.left && a.width == b.width; });
    if (p.name != q.name || p.frames != q.frames || p.originX != q.originX || p.originY != q.originY || !sameInk ||
        !pixels || !samePixels(*pixels, q.strip))
      return "picture " + q.name;
  }
  return "";
}

class ArtCacheTest : public ::testing::Test {
 protected:
  // Painting is the slow part, so it is done once; all tests share the result and must leave it
  // unchanged.
  static void SetUpTestSuite() { painted = new ArtBundle(Art_paintBundle(kFonts)); }
  static void TearDownTestSuite() {
    delete painted;
    painted = nullptr;
  }

  fs::path file(const char* name) const { return *folder.pathOf(name); }
  // A file that cannot be read gives the same empty string as an empty file.
  std::string bytesOf(const char* name) const { return folder.readText(name).value_or(""); }
  // A failed ASSERT in a helper returns from the helper only; the test that called it runs on,
  // marked as failed.
  void replace(const char* name, const std::string& bytes) const { ASSERT_TRUE(folder.writeText(name, bytes)); }
  // True when a start now finds the whole kit kept.
  bool keepsTheKit() const {
    // Opening is not a mere look: a start that finds no usable kit paints one and keeps it. After
    // a false answer a second call may therefore return true.
    StartArt again = Art_open(folder, kFonts);
    return again.kept && firstDifference(again, *painted).empty();
  }
  // Copies one picture and one sound, giving a kit that is valid to keep yet recognisably not the
  // painted one.
  ArtBundle smallKit() const {
    ArtBundle small;
    small.pictures.push_back(painted->pictures.front());
    small.sounds.push_back(painted->sounds.front());
    return small;
  }

  static ArtBundle* painted;
  // Has to stand before `folder`, whose initialiser uses its path; members are built in this order
  // and destroyed in reverse.
  ScratchFolder scratch;
  DataFolder folder{scratch.path() / "data"};
};

ArtBundle* ArtCacheTest::painted = nullptr;

TEST_F(ArtCacheTest, AFirstStartPaintsTheKitAndTheNextReadsItBack) {
  StartArt first = Art_open(folder, kFonts);
  EXPECT_FALSE(first.kept);
  EXPECT_EQ(firstDifference(first, *painted), "");
  // The checks above would also hold if the first start had kept nothing; this one needs the kit
  // to be on disk.
  EXPECT_TRUE(keepsTheKit());
}

TEST_F(ArtCacheTest, AWholeKeptKitIsUsedAsItIs) {
  // A kit that painting would never give proves the start read it rather than painting.
  const ArtBundle small = smallKit();
  ASSERT_TRUE(ArtCache_write(folder, small, ArtCache_key(kFonts)));
  StartArt art = Art_open(folder, kFonts);
  // ASSERT rather than EXPECT, since firstDifference would go on to use what is missing.
  ASSERT_TRUE(art.kept);
  EXPECT_EQ(firstDifference(art, small), "");
}

TEST_F(ArtCacheTest, ADamagedIndexIsPaintedAnewAndReplaced) {
  ASSERT_TRUE(ArtCache_write(folder, *painted, ArtCache_key(kFonts)));
  const std::string whole = bytesOf(kArtIndexFile);
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  // The first three flip one bit and leave the length alone, the next two change the length, and
  // the last two replace the contents entirely. Each function takes its string by value, so
  // `whole` stays intact for the next round.
  const Damage damages[] = {
      {"a picture's size changed", [](std::string b) { b[b.size() / 3] ^= 0x01; return b; }},
      {"a sound changed", [](std::string b) { b[b.size() - 20] ^= 0x40; return b; }},
      {"the checksum changed", [](std::string b) { b.back() ^= 0x01; return b; }},
      {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"a byte more", [](std::string b) { return b + '\0'; }},
      {"empty", [](std::string) { return std::string(); }},
      {"not a kit", [](std::string) { return std::string("{\"json\": true}"); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Starts again from the whole index, because the start in the round before has replaced the
    // file.
    replace(kArtIndexFile, d.apply(whole));
    StartArt art = Art_open(folder, kFonts);
    EXPECT_FALSE(art.kept);
    EXPECT_EQ(firstDifference(art, *painted), "");
    EXPECT_TRUE(keepsTheKit());
  }
}

TEST_F(ArtCacheTest, DamagedPixelsFoundOnAFirstDrawArePaintedAnewAndReplaced) {
  ASSERT_TRUE(ArtCache_write(folder, *painted, ArtCache_key(kFonts)));
  std::string pixels = bytesOf(kArtPixelsFile);
  // Strips follow the stamp without gaps, so a byte in the middle belongs to one picture's pixels
  // and upsets that picture's checksum alone.
  pixels[pixels.size() / 2] ^= 0x01;
  replace(kArtPixelsFile, pixels);
  StartArt art = Art_open(folder, kFonts);
  ASSERT_TRUE(art.kept);  // the index is whole: the damage shows only when the picture is read
  // This has to come before keepsTheKit(): reading every picture is what finds the damage and has
  // the kit replaced.
  EXPECT_EQ(firstDifference(art, *painted), "");
  EXPECT_TRUE(keepsTheKit());
}

TEST_F(ArtCacheTest, PixelsRemovedWhileTheGameRunsArePaintedAnew) {
  ASSERT_TRUE(ArtCache_write(folder, *painted, ArtCache_key(kFonts)));
  StartArt art = Art_open(folder, kFonts);
  ASSERT_TRUE(art.kept);
  // Removed after the start has read its index, so the loss can show only when the pictures are
  // asked for.
  fs::remove(file(kArtPixelsFile));
  EXPECT_EQ(firstDifference(art, *painted), "");
}

TEST_F(ArtCacheTest, PixelsCutShortOrOfAnotherWriteAreNotTaken) {
  const std::string key = ArtCache_key(kFonts);
  ASSERT_TRUE(ArtCache_write(folder, *painted, key));
  const std::string index = bytesOf(kArtIndexFile);
  const std::string pixels = bytesOf(kArtPixelsFile);
  struct Case {
    const char* what;
    std::string pixels;
  };
  ASSERT_TRUE(ArtCache_write(folder, *painted, key));  // the same kit, another stamp
  // The first case leaves the last strip one byte too long for the file. The second fails on the
  // stamp. The third passes the stamp check but has size 8, so a picture at offset 8 has 0 bytes
  // left to lie in.
  const Case cases[] = {{"cut short", pixels.substr(0, pixels.size() - 1)},
                        {"another write's", bytesOf(kArtPixelsFile)},
                        {"only a stamp", pixels.substr(0, 8)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are put back each round, as the start before has written a new pair with a new
    // stamp.
    replace(kArtIndexFile, index);
    replace(kArtPixelsFile, c.pixels);
    StartArt art = Art_open(folder, kFonts);
    EXPECT_FALSE(art.kept);
    EXPECT_EQ(firstDifference(art, *painted), "");
    EXPECT_TRUE(keepsTheKit());
  }
}

TEST_F(ArtCacheTest, AKitKeptUnderAnotherKeyIsStaleAndReplaced) {
  // The record itself is whole, so only the key can turn it away; were it taken, the small kit
  // would differ from the painted one.
  ASSERT_TRUE(ArtCache_write(folder, smallKit(), ArtCache_key(kFonts) + " of an older build"));
  StartArt art = Art_open(folder, kFonts);
  EXPECT_FALSE(art.kept);
  EXPECT_EQ(firstDifference(art, *painted), "");
  EXPECT_TRUE(keepsTheKit());
}

TEST_F(ArtCacheTest, AnUnwritableDataFolderStillGivesTheWholeKit) {
  // A plain file stands where a parent folder is needed, so the data folder cannot be created
  // whatever rights the tests run with.
  std::ofstream(scratch.path() / "a-file") << "not a folder";
  DataFolder below{scratch.path() / "a-file" / "data"};
  // The second round shows that a start which could keep nothing does not hinder the next.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    StartArt art = Art_open(below, kFonts);
    EXPECT_FALSE(art.kept);
    EXPECT_EQ(firstDifference(art, *painted), "");
  }
}

// Opened for drawing, a first start lets its painting go once it is kept, and the kit it hands
// over reads back the same pictures; where nothing can be kept the painting itself is the kit.
TEST_F(ArtCacheTest, OpenedForDrawingAFirstStartHandsOverTheKeptKit) {
  StartArt first = Art_openForDrawing(folder, kFonts);
  ASSERT_TRUE(first.kept);
  EXPECT_FALSE(first.painted);
  // With no painting held, this compares pictures read back from the folder.
  EXPECT_EQ(firstDifference(first, *painted), "");

  std::ofstream(scratch.path() / "a-file") << "not a folder";
  StartArt unkept = Art_openForDrawing(DataFolder{scratch.path() / "a-file" / "data"}, kFonts);
  EXPECT_FALSE(unkept.kept);
  EXPECT_EQ(firstDifference(unkept, *painted), "");
}

// Groups are kept in the order of their numbers whatever order they are handed over in, each
// picture's pixels where the index says they lie.
TEST_F(ArtCacheTest, AKitWrittenGroupByGroupReadsBackAsOneWrittenWhole) {
  const std::size_t groups = 4;
  std::vector<PictureList> split(groups);
  // Cuts the kit into runs that keep its order: 10 pictures would fall into groups of 3, 2, 3 and
  // 2, and joining those by number gives the original list again.
  for (std::size_t i = 0; i < painted->pictures.size(); ++i)
    split[i * groups / painted->pictures.size()].push_back(painted->pictures[i]);
  // In the second and third orders the pixels lie in the file in another order than the index
  // lists them, so wrong offsets would show.
  const std::size_t orders[][groups] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::PrintToString(std::vector<std::size_t>(order, order + groups)));
    ArtCacheWriter writer(folder, ArtCache_key(kFonts), groups);
    ASSERT_TRUE(writer.ok());
    for (std::size_t group : order) ASSERT_TRUE(writer.add(group, split[group]));
    std::optional<KeptIndex> index = writer.finish(painted->sounds);
    ASSERT_TRUE(index);
    // Built by hand from the index finish() returned, to check that result apart from the index
    // file, which the start below reads.
    StartArt written{std::make_shared<KeptArt>(folder, kFonts, ArtCache_key(kFonts), std::move(*index)), {}};
    EXPECT_EQ(firstDifference(written, *painted), "") << "as the writer names it";
    StartArt again = Art_open(folder, kFonts);
    ASSERT_TRUE(again.kept);
    EXPECT_EQ(firstDifference(again, *painted), "") << "as a later start reads it";
  }
}

// A kit handed over with a group missing, twice or out of range is never taken for whole: the
// kit kept before stays in place.
TEST_F(ArtCacheTest, AKitNotHandedOverWholeLeavesTheKeptOneAsItWas) {
  const ArtBundle small = smallKit();
  ASSERT_TRUE(ArtCache_write(folder, small, ArtCache_key(kFonts)));
  // Not the picture smallKit() holds, so a kit that wrongly replaced the kept one would be
  // noticed.
  const PictureList one{painted->pictures[1]};
  struct Case {
    const char* what;
    std::vector<std::size_t> groups;
  };
  // The writer expects groups 0 and 1, so 2 is the first number out of range. In the last two
  // cases a valid group 1 follows the refused one, and must not make the kit whole again.
  const Case cases[] = {{"a group missing", {0}}, {"a group twice", {0, 0, 1}}, {"a group out of range", {0, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArtCacheWriter writer(folder, ArtCache_key(kFonts), 2);
    // The results of add() are passed over on purpose: finish() has to refuse by itself.
    for (std::size_t group : c.groups) writer.add(group, one);
    EXPECT_FALSE(writer.finish(small.sounds));
    StartArt art = Art_open(folder, kFonts);
    ASSERT_TRUE(art.kept);
    EXPECT_EQ(firstDifference(art, small), "");
  }
}

// Painted straight into the folder, the kit reads back as painted whole, and a start opened for
// drawing keeps it so without painting again.
TEST_F(ArtCacheTest, AKitPaintedIntoTheFolderIsTheKitPaintedWhole) {
  std::optional<KeptIndex> index = Art_paintIntoFolder(folder, kFonts, ArtCache_key(kFonts));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->pictures.size(), painted->pictures.size());
  StartArt art = Art_openForDrawing(folder, kFonts);
  ASSERT_TRUE(art.kept);
  // Each writer draws its own random stamp, so an equal stamp means that no second kit was
  // written.
  EXPECT_EQ(art.kept->index().stamp, index->stamp) << "read back, not painted again";
  EXPECT_EQ(firstDifference(art, *painted), "");
}

TEST_F(ArtCacheTest, TheKeyFollowsTheFontFiles) {
  const fs::path copy = scratch.path() / "Regular.ttf";
  // Works on a copy, since the test changes and then removes the font.
  fs::copy_file(kFonts.regular, copy);
  FontFiles moved = kFonts;
  moved.regular = copy.string();
  const std::string before = ArtCache_key(moved);
  // The bytes are the same here; only the path differs.
  EXPECT_NE(before, ArtCache_key(kFonts));
  // Appending changes the size, so the key differs even if the write time were too coarse to show
  // it.
  std::ofstream(copy, std::ios::app) << "changed";
  EXPECT_NE(ArtCache_key(moved), before);
  fs::remove(copy);
  // A font that is gone is named as missing in the key, which still differs from the key of the
  // file that was there.
  EXPECT_NE(ArtCache_key(moved), before);
}

}  // namespace
}  // namespace qv::art
