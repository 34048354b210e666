/*
 * Checks the small helpers around the interface: URL coding, date conversion, JSON lookup, ring
 * corners, picture cropping and masking, and an entity that follows another. The plain functions
 * are run on inputs with known results, mostly from tables. The sprite tests build a TestGame and
 * ask its canvas about sprites after each call, because making a new picture can remove the one it
 * was made from. The last test steps frames, since following a parent happens over time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ui/attached_parrent.h"
#include "game/ui/circle_curve.h"
#include "game/ui/json_value.h"
#include "game/ui/picture_masks.h"
#include "game/testing/test_game.h"
#include "game/services/timestamp.h"
#include "game/ui/url_encode.h"

namespace qv::game {
namespace {

using testing::TestGame;

// Coding works byte by byte, so a lone \xE9 and the two-byte UTF-8 form of the same letter give
// different results. Letters, digits and a few marks pass unchanged, but the tilde does not.
TEST(UrlEncode, CodesOfTheReservedAndTheKept) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {" ", "%20"},
      {"&", "%26"},
      {"~", "%7E"},
      {"\xE9", "%E9"},
      {"\xC3\xA9", "%C3%A9"},  // UTF-8 e-acute: the codes of its two bytes
      {"aZ09-._", "aZ09-._"},
      {"!'()*", "!'()*"},
      {"\"#$%+,/:;<=>?@[\\]^`{|}", "%22%23%24%25%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
      {"\n\x7F", "%0A%7F"},
      {"order=\"$key\"", "order%3D%22%24key%22"},
  };
  for (const Case& c : cases) EXPECT_EQ(url_encode(c.in), c.out) << c.in;
}

// Dates count in days, so 86400 seconds move the date by exactly 1.
TEST(Timestamp, ConversionsRoundTrip) {
  EXPECT_DOUBLE_EQ(timestamp_toDate_s(0), kUnixEpochDate);
  EXPECT_EQ(timestamp_toString_s(0), "1970-01-01 00:00:00");
  EXPECT_DOUBLE_EQ(timestamp_fromDate_s(timestamp_toDate_s(0)), 0);
  EXPECT_DOUBLE_EQ(timestamp_toDate_s(86400), kUnixEpochDate + 1);
  EXPECT_EQ(timestamp_toString_s(86400), "1970-01-02 00:00:00");
  struct Case {
    double ms;
    const char* text;
  };
  // The table holds two leap days, a moment before 1970, which needs a negative count, and a value
  // with 123 milliseconds left over, which the text drops.
  for (Case c : {Case{1700000000000, "2023-11-14 22:13:20"}, Case{951782400000, "2000-02-29 00:00:00"},
                 Case{-86400000, "1969-12-31 00:00:00"}, Case{1709208000123, "2024-02-29 12:00:00"}}) {
    EXPECT_EQ(timestamp_toString_ms(c.ms), c.text);
    // The way back goes through a fractional count of days, where a little precision is lost, so
    // the result is compared within a hundredth of a millisecond.
    EXPECT_NEAR(timestamp_fromDate_ms(timestamp_toDate_ms(c.ms)), c.ms, 0.01) << c.text;
  }
  DateParts p = date_parts(timestamp_toDate_ms(1700000000000));
  EXPECT_EQ(p.year, 2023);
  EXPECT_EQ(p.month, 11);
  EXPECT_EQ(p.day, 14);
  EXPECT_EQ(p.hour, 22);
}

// A nested key is not found from the top, and an array or a broken text gives nothing, just like
// an absent key. A key holding null does give a value, so callers can tell null from absent.
TEST(JsonGetValue, TopLevelKeysOnly) {
  EXPECT_EQ(JSON_getValue(R"({"a": 1, "b": {"c": "x"}})", "a"), nlohmann::json(1));
  EXPECT_EQ(JSON_getValue(R"({"a": 1, "b": {"c": "x"}})", "b")->at("c"), "x");
  EXPECT_FALSE(JSON_getValue(R"({"a": 1, "b": {"c": "x"}})", "c"));
  EXPECT_FALSE(JSON_getValue("[1, 2]", "a"));
  EXPECT_FALSE(JSON_getValue("{broken", "a"));
  EXPECT_EQ(JSON_getValue(R"({"n": null})", "n"), nlohmann::json(nullptr));
}

TEST(CircleCurve, BandClosesOnItselfAndAnEmptySectorHasNoArea) {
  std::vector<Vertex> v;
  // In order: centre, radius 50, 40 segments, start at 90 degrees, a full turn, width 10, band.
  // The edges therefore lie at radius 45 and 55.
  circleCurveVertices({100, 100, 50, 40, 90, 360, 10, true}, colours::white, 1, v);
  ASSERT_EQ(v.size(), 2u * 40 + 3);
  EXPECT_NEAR(v.front().x, v.back().x, 1e-3);
  EXPECT_NEAR(v.front().y, v.back().y, 1e-3);
  // Start at 90 degrees: straight up on the screen, on the inner radius.
  EXPECT_NEAR(v.front().x, 100, 1e-3);
  // Screen y grows downward: the inner corner is at 100 - 45 = 55, and the outer one that follows
  // at 100 - 55 = 45.
  EXPECT_NEAR(v.front().y, 55, 1e-3);
  EXPECT_NEAR(v[1].y, 45, 1e-3);

  // With an arc of 0 the step is 0 too, so all corners after the centre fall on one point and each
  // triangle of the fan is flat.
  circleCurveVertices({0, 0, 30, 24, 45, 0, 4, false}, colours::white, 1, v);
  ASSERT_EQ(v.size(), 24u + 2);
  for (std::size_t i = 2; i < v.size(); ++i) {
    EXPECT_FLOAT_EQ(v[i].x, v[1].x);
    EXPECT_FLOAT_EQ(v[i].y, v[1].y);
  }
  circleCurveVertices({0, 0, 30, 1, 0, 90, 4, false}, colours::white, 0.5, v);
  EXPECT_EQ(v.size(), 3u + 2);  // raised to three segments
  EXPECT_EQ(v[0].colour.a, 127);
}

// The scale is the larger of the two size ratios, so the picture covers the target, and what
// sticks out is cut. For 100x50 to 100x80 the ratios are 1 and 1.6; at 1.6 the width is 160, which
// leaves 60 over, and centring cuts 30 on the left. Alignments 0, 1 and 2 cut none, half or all of
// the excess from the near side.
TEST(CropPlan, ScaleAndCutsByAlignment) {
  struct Case {
    const char* name;
    double srcW, srcH, w, h;
    int alignH, alignV;
    double scale, cutX, cutY;
  };
  const std::vector<Case> cases = {
      {"wide to square, centred", 200, 100, 100, 100, 1, 1, 1, 50, 0},
      {"wide to square, left", 200, 100, 100, 100, 0, 1, 1, 0, 0},
      {"wide to square, right", 200, 100, 100, 100, 2, 1, 1, 100, 0},
      {"100x50 to 100x80", 100, 50, 100, 80, 1, 1, 1.6, 30, 0},
      {"tall to square, top", 100, 300, 100, 100, 1, 0, 1, 0, 0},
      {"tall to square, middle", 100, 300, 100, 100, 1, 1, 1, 0, 100},
      {"tall to square, bottom", 100, 300, 100, 100, 1, 2, 1, 0, 200},
      {"same shape, stretched", 50, 50, 200, 200, 1, 1, 4, 0, 0},
      {"same size, copied", 64, 32, 64, 32, 1, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    CropPlan plan = cropPlan(c.srcW, c.srcH, c.w, c.h, c.alignH, c.alignV);
    EXPECT_DOUBLE_EQ(plan.scale, c.scale) << c.name;
    EXPECT_DOUBLE_EQ(plan.cutX, c.cutX) << c.name;
    EXPECT_DOUBLE_EQ(plan.cutY, c.cutY) << c.name;
    // A scaled picture smaller than the target would leave an uncovered strip.
    EXPECT_GE(plan.drawW, c.w) << c.name;
    EXPECT_GE(plan.drawH, c.h) << c.name;
  }
}

// Sprites added with addSprite count as native and survive being used as a source; those made from
// an image at run time are removed once a new picture is made from them. Code that calls these
// helpers must go on with the returned id.
TEST(PictureMasks, NewPicturesHaveTheAskedSizeAndOriginAndOnlyRunTimeSourcesGo) {
  TestGame g;
  Canvas& c = g->canvas();
  const SpriteId art = c.addSprite("art", Image(200, 100, colours::red), 1, 0, 0);
  const SpriteId photo = c.addSpriteFromImage("photo", Image(200, 100, colours::blue), 1, 0, 0);
  EXPECT_TRUE(isSpriteNative(art));
  EXPECT_FALSE(isSpriteNative(photo));

  SpriteId crop = sprite_mask_crop(art, 100, 100, 1, 1);
  ASSERT_NE(c.spriteInfo(crop), nullptr);
  EXPECT_EQ(c.spriteInfo(crop)->width, 100);
  EXPECT_EQ(c.spriteInfo(crop)->height, 100);
  EXPECT_DOUBLE_EQ(c.spriteInfo(crop)->originX, 50);
  EXPECT_FALSE(isSpriteNative(crop));
  EXPECT_NE(c.spriteInfo(art), nullptr);

  // The photo is a run-time sprite, so it is gone after this call, while the art above is still
  // there after its crop.
  SpriteId disc = sprite_mask_circle(photo, 80, 80, 10, 20);
  ASSERT_NE(c.spriteInfo(disc), nullptr);
  EXPECT_EQ(c.spriteInfo(disc)->width, 80);
  EXPECT_DOUBLE_EQ(c.spriteInfo(disc)->originY, 20);
  EXPECT_EQ(c.spriteInfo(photo), nullptr);

  const SpriteId mask = c.addSprite("mask", Image(40, 30, colours::white), 1, 0, 0);
  // The mask's size times the scale sets the result: 40x30 at 2 gives 80x60, with the origin at
  // half the width. The crop was itself made at run time, so it is used up here.
  SpriteId masked = sprite_mask_spr(crop, mask, 2);
  ASSERT_NE(c.spriteInfo(masked), nullptr);
  EXPECT_EQ(c.spriteInfo(masked)->width, 80);
  EXPECT_EQ(c.spriteInfo(masked)->height, 60);
  EXPECT_DOUBLE_EQ(c.spriteInfo(masked)->originX, 40);
  EXPECT_EQ(c.spriteInfo(crop), nullptr);
}

TEST(PictureMasks, CircleAndPictureMasksClearTheirOutside) {
  TestGame g(/*pixels=*/true);
  Canvas& c = g->canvas();
  const SpriteId art = c.addSprite("art", Image(100, 100, colours::red), 1, 0, 0);
  Image half(20, 20, colours::white);
  // Clears the right half of the mask. Enlarged 5 times, the 20 pixel mask covers 100, so the
  // border falls at x = 50: the pixel at 20 stays and the one at 80 is cleared.
  for (int y = 0; y < 20; ++y)
    for (int x = 10; x < 20; ++x) half.set(x, y, Colour{0, 0, 0, 0});
  const SpriteId mask = c.addSprite("half", half, 1, 0, 0);

  SpriteId disc = sprite_mask_circle(art, 100, 100, 50, 50);
  SpriteId masked = sprite_mask_spr(art, mask, 5);
  // The disc has radius 50 around (50, 50). The point (50, 3) is 47 away and stays; (2, 2) is
  // about 68 away and is cleared.
  Image d = testing::pixelsOf(c, disc, 100, 100, 50, 50);
  EXPECT_EQ(d.at(50, 50), colours::red);
  EXPECT_EQ(d.at(50, 3), colours::red);
  EXPECT_EQ(d.at(2, 2).a, 0);
  EXPECT_EQ(d.at(97, 97).a, 0);
  Image m = testing::pixelsOf(c, masked, 100, 100, 50, 50);
  EXPECT_EQ(m.at(20, 50), colours::red);
  EXPECT_EQ(m.at(80, 50).a, 0);
}

// The middle of the top edge belongs to the disc while the corner does not.
TEST(PictureMasks, PixelWorkOnImages) {
  Image disc(10, 10, colours::red);
  keepDisc(disc, 10);
  EXPECT_EQ(disc.at(0, 0).a, 0);
  EXPECT_EQ(disc.at(5, 5), colours::red);
  EXPECT_EQ(disc.at(5, 0), colours::red);
  Image picture(2, 1, colours::red);
  Image mask(2, 1, Colour{0, 0, 0, 255});
  // The mask is black on purpose: only its alpha may count, so the red stays 255 while 255 * 51 /
  // 255 leaves an alpha of 51.
  mask.set(1, 0, Colour{0, 0, 0, 51});
  multiplyAlpha(picture, mask);
  EXPECT_EQ(picture.at(0, 0).a, 255);
  EXPECT_EQ(picture.at(1, 0).a, 51);
  EXPECT_EQ(picture.at(1, 0).r, 255);
}

// The mark starts 50 to the right of its parent and 20 above it. One frame runs before the parent
// moves; afterwards the same offset from (300, 200) gives (350, 180).
TEST(AttachedParrent, KeepsItsOffsetAndTakesTheParentsOpacity) {
  TestGame g;
  g.openScreen("profile", 450, 800);
  auto picture = g->create<Entity>(100, 100);
  auto mark = g->create<attached_parrent>(150, 80);
  mark->parrent = picture;
  g.frames(1);
  picture->x = 300;
  picture->y = 200;
  picture->alpha = 0.4;
  g.frames(1);
  EXPECT_DOUBLE_EQ(mark->x, 350);
  EXPECT_DOUBLE_EQ(mark->y, 180);
  EXPECT_DOUBLE_EQ(mark->alpha, 0.4);
  EXPECT_DOUBLE_EQ(mark->xscale, 0.5);
}

}  // namespace
}  // namespace qv::game
