/*
 * Runs the registration for real and inspects the result through the canvas, holding names, sizes,
 * origins and fonts against the catalogue tables. ArtKitTest gives each test a fresh game, so a
 * test that needs the kit registers it first. ArtKitKept serves the kept kit: it compares a
 * painted kit with one read back from a data folder, pixel by pixel, drawing each picture through
 * drawnPicture.
 */
#include "game/art/art_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "engine/testing/test_support.h"
#include "game/art/art_cache.h"
#include "game/art/art_catalog.h"
#include "game/art/glyph_strips.h"

namespace qv::art {
namespace {

class ArtKitTest : public ::testing::Test {
 protected:
  Game game{testing::logicOptions("art")};
};

TEST_F(ArtKitTest, EveryListedPictureIsRegisteredWithItsFramesAndASaneShape) {
  ArtStats stats = Art_registerAll(game);
  // Equality works both ways: a listed picture that failed to register lowers the count, and a
  // registered one missing from the table raises it.
  EXPECT_EQ(stats.pictures, static_cast<int>(pictureTable().size()));
  Canvas& canvas = game.canvas();
  for (const ArtEntry& e : pictureTable()) {
    SCOPED_TRACE(e.name);
    const SpriteInfo* info = canvas.spriteInfo(canvas.findSprite(e.name));
    // ASSERT ends the test here, since the checks below read through info; a failed EXPECT lets
    // the loop go on.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frames, e.frames);
    EXPECT_GT(info->width, 0);
    EXPECT_LE(info->width, 1024);
    EXPECT_GT(info->height, 0);
    EXPECT_LE(info->height, 1024);
    // Both edges count as inside, because some origins lie on them: a left-middle origin has x =
    // 0.
    EXPECT_GE(info->originX, 0);
    EXPECT_LE(info->originX, info->width);
    EXPECT_GE(info->originY, 0);
    EXPECT_LE(info->originY, info->height);
    EXPECT_TRUE(info->builtIn);
  }
}

TEST_F(ArtKitTest, NamesAreUniqueAndTheTableCarriesEveryFrameCountTheCodeRelies) {
  std::set<std::string> names;
  for (const ArtEntry& e : pictureTable()) EXPECT_TRUE(names.insert(e.name).second) << e.name;
  // A name missing from the table gives 0, which none of the expected counts equals, so a renamed
  // picture fails too.
  auto frames = [](const std::string& name) {
    for (const ArtEntry& e : pictureTable())
      if (e.name == name) return e.frames;
    return 0;
  };
  EXPECT_EQ(frames("Spr_tile_face"), 28);
  EXPECT_EQ(frames("Spr_tile_pips_black"), 28);
  EXPECT_EQ(frames("Spr_rules"), 3);
  EXPECT_EQ(frames("Spr_emoji"), 14);
  EXPECT_EQ(frames("Spr_button_sound"), 2);
  EXPECT_EQ(frames("Spr_sign_yourTurn"), 3);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(frames("Spr_profile_" + std::to_string(i)), 1);
}

TEST_F(ArtKitTest, TilePicturesShareOneSizeWithTheOriginAtTheCentre) {
  Art_registerAll(game);
  Canvas& canvas = game.canvas();
  const SpriteInfo* white = canvas.spriteInfo(canvas.findSprite("Spr_tile_white"));
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->width, 2 * white->height);  // lies along x at angle 0
  // These are drawn over one another at one position, so a different size or origin would shift
  // the face or pips against the tile.
  for (const char* name : {"Spr_tile_body", "Spr_tile_face", "Spr_tile_pips_black"}) {
    const SpriteInfo* info = canvas.spriteInfo(canvas.findSprite(name));
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->width, white->width) << name;
    EXPECT_EQ(info->height, white->height) << name;
    EXPECT_DOUBLE_EQ(info->originX, info->width / 2.0) << name;
    EXPECT_DOUBLE_EQ(info->originY, info->height / 2.0) << name;
  }
}

TEST_F(ArtKitTest, RegisteringTwiceChangesNothing) {
  Art_registerAll(game);
  SpriteId face = game.canvas().findSprite("Spr_tile_face");
  ArtStats again = Art_registerAll(game);
  // Zero new pictures and the same id below show that the second call added nothing.
  EXPECT_EQ(again.pictures, 0);
  EXPECT_EQ(game.canvas().findSprite("Spr_tile_face"), face);
}

TEST_F(ArtKitTest, FontsOfTheKitAreRegistered) {
  Art_registerAll(game);
  Canvas& canvas = game.canvas();
  for (const TtfFontEntry& f : ttfFontTable()) EXPECT_NE(canvas.findFont(f.name), kNoFont) << f.name;
  for (const GlyphFont& g : glyphFontTable()) EXPECT_NE(canvas.findFont(g.font), kNoFont) << g.font;
  TextStyle style;
  style.font = canvas.findFont("Font_Spr_number_game");
  EXPECT_GT(canvas.textWidth("100", style), canvas.textWidth("1", style));
}

TEST_F(ArtKitTest, BubbleFontSkipsCharactersOutsideItsSetAndKeepsTheApostrophe) {
  Art_registerAll(game);
  Canvas& canvas = game.canvas();
  TextStyle style;
  style.font = canvas.findFont("Font_Spr_bubble");
  EXPECT_DOUBLE_EQ(canvas.textWidth("Move!!", style), canvas.textWidth("Move", style));
  EXPECT_GT(canvas.textWidth("I'll Win", style), canvas.textWidth("IllWin", style));
  // A space is narrower than a wide letter.
  EXPECT_LT(canvas.textWidth(" ", style), canvas.textWidth("W", style));
}

TEST_F(ArtKitTest, FlagsLoadByCodeInEitherCase) {
  SpriteId us = Art_flag(game, "US");
  ASSERT_NE(us, kNoSprite);
  EXPECT_EQ(Art_flag(game, "us"), us);
  EXPECT_EQ(game.canvas().findSprite("spr_flag_US"), us);
  const SpriteInfo* info = game.canvas().spriteInfo(us);
  ASSERT_NE(info, nullptr);
  EXPECT_GT(info->width, info->height);
  EXPECT_TRUE(info->builtIn);
}

TEST_F(ArtKitTest, CodesWithoutAFlagGiveNoneAndNeverReachTheFileSystemOutsideTheFolder) {
  // The codes fail in different ways: QQ has the right form but no picture, U and USA have the
  // wrong length, .. and u/ have two characters that are not both letters, and é is one character
  // but two bytes in UTF-8.
  for (const char* code : {"QQ", "", "U", "USA", "..", "u/", "é", "../etc/passwd", "_basque"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Art_flag(game, code), kNoSprite);
    EXPECT_EQ(Art_flag(game, code), kNoSprite);  // remembered, still none
  }
  EXPECT_EQ(Art_flagName("es"), "spr_flag_ES");
  EXPECT_EQ(Art_flagName("../"), "");
}

// Every picture drawn whole into a target of its own and read back.
Image drawnPicture(Canvas& canvas, const std::string& name) {
  const SpriteId id = canvas.findSprite(name);
  const SpriteInfo* info = canvas.spriteInfo(id);
  if (info == nullptr) return Image();
  const TargetId target = canvas.createTarget(info->width * info->frames, info->height);
  canvas.setTarget(target);
  canvas.clearTarget({0, 0, 0, 0});
  // A sprite is placed by its origin, so adding the origin puts the frame's left edge at f *
  // width: with width 100 and originX 50, frame 2 is drawn at 250 and covers 200 to 300.
  for (int f = 0; f < info->frames; ++f) canvas.drawSprite(id, f, f * info->width + info->originX, info->originY);
  canvas.resetTarget();
  Image out;
  canvas.readTarget(target, out);
  canvas.freeTarget(target);
  return out;
}

class ArtKitKept : public ::testing::Test {
 protected:
  // Runs after the test body, when its local games are already destroyed and no longer use the
  // folder. The error_code overload reports a failed removal without throwing, which a destructor
  // must not do.
  ~ArtKitKept() override {
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);  // some 40 MB of kept pixels
  }
  GameOptions options = [] {
    GameOptions o = testing::logicOptions("art-kept");
    o.pixels = true;
    return o;
  }();
};

TEST_F(ArtKitKept, AKitReadBackFromTheDataFolderDrawsAndMeasuresAsThePaintedOne) {
  Game painted(options);
  Art_registerAll(painted, ArtSource::Paint);
  Game first(options);  // keeps the kit in the shared folder
  Art_registerAll(first, ArtSource::KeptInDataFolder);
  Game kept(options);
  Art_registerAll(kept, ArtSource::KeptInDataFolder);
  // Without an index in the folder the third game could have painted its own kit, and the
  // comparison would prove nothing about reading back.
  ASSERT_TRUE(kept.files().exists(kArtIndexFile));
  for (const ArtEntry& e : pictureTable()) {
    SCOPED_TRACE(e.name);
    const SpriteInfo* want = painted.canvas().spriteInfo(painted.canvas().findSprite(e.name));
    const SpriteInfo* got = kept.canvas().spriteInfo(kept.canvas().findSprite(e.name));
    ASSERT_NE(want, nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width, want->width);
    EXPECT_EQ(got->height, want->height);
    EXPECT_EQ(got->frames, want->frames);
    EXPECT_EQ(got->originX, want->originX);
    EXPECT_EQ(got->originY, want->originY);
    const Image a = drawnPicture(painted.canvas(), e.name);
    // Drawing is what makes the kept canvas fetch the pixels, so the load on first use is tested
    // along with the result.
    const Image b = drawnPicture(kept.canvas(), e.name);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    // Compares raw bytes, so a single differing channel fails. The sizes must be known to match
    // first, because the length is taken from a alone.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.width()) * a.height() * sizeof(Colour)), 0);
  }
  for (const GlyphFont& g : glyphFontTable()) {
    TextStyle want, got;
    want.font = painted.canvas().findFont(g.font);
    got.font = kept.canvas().findFont(g.font);
    EXPECT_DOUBLE_EQ(kept.canvas().textWidth("12 ab", got), painted.canvas().textWidth("12 ab", want)) << g.font;
  }
}

}  // namespace
}  // namespace qv::art
