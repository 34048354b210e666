/*
 * Draws through the Canvas interface into an SDL canvas without a window, then checks the pixels
 * that come out. The fixture opens the first frame before each test body, so a test draws at once
 * and calls finish(), which ends the frame, saves it as a PNG, loads that back and deletes the
 * file. A test that wants another frame must call beginFrame() itself before drawing again.
 * Colours are mostly compared through near(), and countNot() checks whole areas for stray or
 * missing ink. The font metric tests also run on the null canvas, which has to measure the same
 * without drawing.
 */
#include "engine/gfx/sdl_canvas.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/gfx/canvas_factory.h"
#include "engine/gfx/picture_decoder.h"

namespace qv {
namespace {

// An absolute path into the system's fonts: tests that assert a valid font id stop early on a
// machine without this file.
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Red and green are zero, so translucent white and the green sum of the small-text test are easy
// to predict. Black differs from it by exactly 40 in blue, which near() already counts as another
// colour.
constexpr Colour kBackground = Colour::rgb(0, 0, 40);

// The limit is strict and holds for each channel by itself: a difference of 39 passes and 40 does
// not. Alpha is not compared, so a test that cares about it has to look at it directly.
bool near(Colour c, Colour want) {
  return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 &&
         std::abs(c.b - want.b) < 40;
}

// A 200 x 400 headless canvas whose finished frames are read back through a screenshot.
class HeadlessCanvas : public testing::Test {
 protected:
  // Leaves a frame open for the test body. The ASSERT ends the setup when no canvas was made,
  // before the pointer is used.
  void SetUp() override {
    canvas_ = makeSdlHeadlessCanvas(200, 400);
    ASSERT_TRUE(canvas_);
    canvas_->beginFrame(kBackground);
  }

  // The path depends on the test's name alone, so a test that finishes several frames uses the
  // same file again each time; finish() removes it in between.
  std::string shotPath() const {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised tests have names such as "BarPointsTheTurnedWay/0"; left in, the slash would
    // point into a folder that does not exist.
    std::replace(name.begin(), name.end(), '/', '_');
    return testing::TempDir() + name + ".png";
  }
  // Finishes the frame and reads its screenshot.
  Image finish() {
    // The order matters: a screenshot asked for while a frame is open is written only when that
    // frame ends, so the file would not be there yet for loadPicture().
    canvas_->endFrame();
    const std::string path = shotPath();
    EXPECT_TRUE(canvas_->saveScreenshot(path));
    std::optional<Image> shot = loadPicture(path);
    std::filesystem::remove(path);
    return shot ? *shot : Image();
  }
  // Pixels of the box (clipped to the image) that are not `colour`.
  int countNot(const Image& image, Colour colour, int x0, int y0, int x1, int y1) const {
    // The box is half open: x1 and y1 are not part of it, so 0, 0, 200, 400 covers the default
    // frame exactly. A box wholly outside the image counts as 0.
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x)
        count += near(image.at(x, y), colour) ? 0 : 1;
    return count;
  }

  std::unique_ptr<Canvas> canvas_;
};

// --- layers ---

struct DotCase {
  Layer layer;
  Rect view;
  double guiW, guiH;
  double x, y, radius;       // in layer units; the dot spans 6 window pixels
  int windowX, windowY;      // where it must show
};

// Takes the canvas from HeadlessCanvas and only the parameter from gtest's interface, so the setup
// runs afresh for each case.
class DotPlacement : public HeadlessCanvas, public testing::WithParamInterface<DotCase> {};

TEST_P(DotPlacement, RedDotLandsWhereTheLayerMapsIt) {
  // View and GUI size are both set in each case, whichever layer is drawn on, so a layer that used
  // the other one's mapping would put the dot in the wrong place.
  const DotCase& c = GetParam();
  canvas_->setView(c.view);
  canvas_->setGuiSize(c.guiW, c.guiH);
  canvas_->setLayer(c.layer);
  canvas_->fillCircle(c.x, c.y, c.radius, colours::red);
  const Image frame = finish();
  EXPECT_TRUE(near(frame.at(c.windowX, c.windowY), colours::red));
  // With a window radius of 6, an offset of 4 is still inside the dot and one of 9 is outside it.
  // This catches a radius that was not scaled along with the position.
  EXPECT_TRUE(near(frame.at(c.windowX + 4, c.windowY), colours::red));
  EXPECT_TRUE(near(frame.at(c.windowX + 9, c.windowY), kBackground));
  EXPECT_TRUE(near(frame.at(c.windowX, c.windowY - 9), kBackground));
  // Compares the ink of the whole frame with that of a box of 15 x 15 pixels around the dot, which
  // leaves one pixel of slack for a soft edge.
  EXPECT_EQ(countNot(frame, kBackground, 0, 0, 200, 400),
            countNot(frame, kBackground, c.windowX - 7, c.windowY - 7, c.windowX + 8,
                     c.windowY + 8));  // nothing anywhere else
}

// A room point maps as (point - view corner) * window size / view size. In the second case the
// scale is 200 / 100 = 2, so x = (150 - 100) * 2 = 100, y = (200 - 100) * 2 = 200 and radius 3
// becomes 6. In the third the scale is 200 / 800 = 0.25, so x = (0 + 200) * 0.25 = 50. The GUI
// layer keeps its proportions: 400 x 400 becomes 200 x 200, which leaves 100 pixels above it, and
// y = 100 * 0.5 + 100 = 150.
INSTANTIATE_TEST_SUITE_P(
    Layers, DotPlacement,
    testing::Values(DotCase{Layer::Room, {0, 0, 200, 400}, 200, 400, 30, 40, 6, 30, 40},
                    DotCase{Layer::Room, {100, 100, 100, 200}, 200, 400, 150, 200, 3, 100, 200},
                    DotCase{Layer::Room, {-200, 0, 800, 1600}, 200, 400, 0, 400, 24, 50, 100},
                    DotCase{Layer::Gui, {100, 100, 100, 200}, 100, 200, 25, 50, 3, 50, 100},
                    DotCase{Layer::Gui, {0, 0, 10, 10}, 400, 800, 200, 100, 12, 100, 50},
                    // A square GUI layer in the tall window: scaled by a half, centred upright.
                    DotCase{Layer::Gui, {0, 0, 10, 10}, 400, 400, 200, 100, 12, 100, 150},
                    // A wide one: a quarter, as wide as the window, its top 175 window pixels down.
                    DotCase{Layer::Gui, {0, 0, 10, 10}, 800, 200, 400, 100, 24, 100, 200}));

TEST_F(HeadlessCanvas, CirclesAndRingsAreRound) {
  canvas_->fillCircle(100, 100, 90, colours::red);
  // The last argument is the opacity: at 0 the circle covers the whole frame yet must leave the
  // red one beneath it as it was.
  canvas_->fillCircle(100, 100, 1e12, colours::blue, 0);  // huge: clipped, not walked row by row
  canvas_->fillCircle(100, 1e12, 5, colours::blue);      // far away: nothing
  // The ring's thickness is centred on its radius: 60 with thickness 6 inks about 57 to 63, so the
  // probes at 55 and 65 below must find background.
  canvas_->outlineCircle(100, 300, 60, 6, colours::green);
  canvas_->outlineCircle(100, 300, 30, 1, colours::yellow);
  const Image frame = finish();
  // Finds the pixel that holds a point on a circle around x = 100. The sine is subtracted because
  // y grows downwards, so angles run counterclockwise on screen.
  const auto pixelAt = [&](double cy, double radius, double turn) {
    return frame.at(static_cast<int>(std::floor(100 + radius * std::cos(turn))),
                    static_cast<int>(std::floor(cy - radius * std::sin(turn))));
  };
  // Steps of 7 degrees give 52 directions that, apart from 0, miss the axes and diagonals for the
  // most part, where a badly rounded circle would look right.
  for (int degrees = 0; degrees < 360; degrees += 7) {
    const double turn = degrees * M_PI / 180;
    EXPECT_TRUE(near(pixelAt(100, 88, turn), colours::red)) << degrees;
    EXPECT_TRUE(near(pixelAt(100, 92, turn), kBackground)) << degrees;
    EXPECT_TRUE(near(pixelAt(300, 60, turn), colours::green)) << degrees;
    EXPECT_TRUE(near(pixelAt(300, 55, turn), kBackground)) << degrees;
    EXPECT_TRUE(near(pixelAt(300, 65, turn), kBackground)) << degrees;
    EXPECT_TRUE(near(pixelAt(300, 27, turn), kBackground)) << degrees;
  }
  // The thin ring is closed: at every degree its pixel or a neighbour has it.
  for (int degrees = 0; degrees < 360; ++degrees) {
    // A one-pixel ring may round to the pixel beside the computed one, so the 3 x 3 block around
    // the point is searched instead of the point alone.
    const int x = static_cast<int>(std::floor(100 + 30 * std::cos(degrees * M_PI / 180)));
    const int y = static_cast<int>(std::floor(300 - 30 * std::sin(degrees * M_PI / 180)));
    EXPECT_GT(countNot(frame, kBackground, x - 1, y - 1, x + 2, y + 2), 0) << degrees;
  }
}

// --- sprites ---

struct TurnCase {
  // The angle is in degrees, counterclockwise on screen; a negative xscale mirrors the sprite
  // about its origin.
  double angle, xscale;
  int inkX, inkY;    // a point the bar must cover
  int emptyX, emptyY;
};

class SpriteTurn : public HeadlessCanvas, public testing::WithParamInterface<TurnCase> {};

TEST_P(SpriteTurn, BarPointsTheTurnedWay) {
  const TurnCase& c = GetParam();
  // A bar 20 long, 4 thick, its origin at the middle of its left end.
  const SpriteId bar = canvas_->addSprite("bar", Image(20, 4, colours::red), 1, 0, 2);
  // Drawn at (100, 100), the origin stays put under turning and mirroring, so each case needs just
  // one point 15 pixels away in the expected direction and one in another direction.
  canvas_->drawSprite(bar, 0, 100, 100, c.xscale, 1, c.angle);
  const Image frame = finish();
  EXPECT_TRUE(near(frame.at(c.inkX, c.inkY), colours::red));
  EXPECT_TRUE(near(frame.at(c.emptyX, c.emptyY), kBackground));
}

// Mirroring comes before turning. With xscale -1 the bar first points left, and a quarter turn
// counterclockwise then brings it down to (100, 115); in the opposite order it would end up
// pointing up.
INSTANTIATE_TEST_SUITE_P(Angles, SpriteTurn,
                         testing::Values(TurnCase{0, 1, 115, 100, 100, 85},
                                         TurnCase{90, 1, 100, 85, 115, 100},
                                         TurnCase{180, 1, 85, 100, 115, 100},
                                         TurnCase{-90, 1, 100, 115, 100, 85},
                                         TurnCase{0, -1, 85, 100, 115, 100},
                                         TurnCase{90, -1, 100, 115, 100, 85}));

TEST_F(HeadlessCanvas, FramesPartsAndStretching) {
  Image strip(20, 10, colours::red);  // frame 0 red, frame 1 blue
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) strip.set(x, y, colours::blue);
  const SpriteId two = canvas_->addSprite("two", strip, 2, 0, 0);
  // The same strip as one frame 20 wide, so that a part can be cut across the border between red
  // and blue.
  const SpriteId one = canvas_->addSprite("one", strip, 1, 0, 0);
  canvas_->drawSprite(two, 1, 20, 20);
  // Frame 3 of a sprite with two frames is 3 % 2 = 1, the blue one.
  canvas_->drawSprite(two, 3, 20, 40);  // frames wrap around
  // The arguments are the part's left, top, width and height, then the position. Columns 10 to 19
  // land on 50 to 59, so both 45 and 62 must stay background.
  canvas_->drawSpritePart(one, 0, 10, 0, 10, 10, 50, 50);
  canvas_->drawSpritePart(one, 0, 5, 0, 10, 10, 50, 80, 2, 2);
  // The size is given in target units and not as a factor: a 10 x 10 frame fills x 100 to 149 and
  // y 100 to 129, which puts 148 inside and 152 outside.
  canvas_->drawSpriteStretched(two, 0, 100, 100, 50, 30);
  const Image frame = finish();
  EXPECT_TRUE(near(frame.at(25, 25), colours::blue));
  EXPECT_TRUE(near(frame.at(35, 25), kBackground));
  EXPECT_TRUE(near(frame.at(25, 45), colours::blue));
  EXPECT_TRUE(near(frame.at(55, 55), colours::blue));
  EXPECT_TRUE(near(frame.at(45, 55), kBackground));
  EXPECT_TRUE(near(frame.at(62, 55), kBackground));
  EXPECT_TRUE(near(frame.at(55, 90), colours::red));   // part columns 5..9, doubled
  EXPECT_TRUE(near(frame.at(65, 90), colours::blue));  // part columns 10..14
  EXPECT_TRUE(near(frame.at(71, 90), kBackground));
  EXPECT_TRUE(near(frame.at(148, 128), colours::red));
  EXPECT_TRUE(near(frame.at(152, 128), kBackground));
}

TEST_F(HeadlessCanvas, ColourAndAlphaModulateSprites) {
  const SpriteId white = canvas_->addSprite("white", Image(10, 10, colours::white), 1, 0, 0);
  // The tint multiplies the picture's channels, so white takes on exactly the tint's colour.
  canvas_->drawSprite(white, 0, 10, 10, 1, 1, 0, colours::green);
  canvas_->drawSprite(white, 0, 30, 10, 1, 1, 0, colours::white, 0.5);
  const Image frame = finish();
  EXPECT_TRUE(near(frame.at(15, 15), colours::green));
  // Half of white over the background: 0.5 * 255 + 0.5 * 0 = 127.5 for red and green, 0.5 * 255 +
  // 0.5 * 40 = 147.5 for blue.
  EXPECT_TRUE(near(frame.at(35, 15), Colour::rgb(128, 128, 148)));
}

TEST_F(HeadlessCanvas, TexturedFanMapsTheFrame) {
  Image strip(20, 10, colours::red);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) strip.set(x, y, colours::green);
  const SpriteId two = canvas_->addSprite("two", strip, 2, 0, 0);
  // The last two numbers of each corner are texture coordinates from 0 to 1 across one frame, not
  // across the whole strip.
  const Vertex square[] = {{10, 10, colours::white, 0, 0},
                           {90, 10, colours::white, 1, 0},
                           {90, 90, colours::white, 1, 1},
                           {10, 90, colours::white, 0, 1}};
  canvas_->triangleFan(square, two, 1);
  // The first three corners make the triangle above the diagonal from top left to bottom right, so
  // the point (30, 70) keeps the fan's colour.
  canvas_->triangleStrip(std::span(square, 3), kNoSprite, 0);  // plain white half over it
  const Image frame = finish();
  // This point has u = (30 - 10) / 80 = 0.25. Mapped over the whole strip that would be the red
  // frame; green shows that the coordinates were taken within frame 1.
  EXPECT_TRUE(near(frame.at(30, 70), colours::green));
  EXPECT_TRUE(near(frame.at(70, 30), colours::white));
  EXPECT_TRUE(near(frame.at(95, 50), kBackground));
}

// --- pictures at the window's scale ---

// Columns one pixel wide, alternately black and white: they show as such only when drawn from
// pixels at the picture's own size, and as grey from a texture made smaller.
Image stripes(int w, int h) {
  // Starts white and blackens the even columns, so column 0 is black. A sprite drawn at x = 100
  // therefore shows black at 100 and white at 101.
  Image image(w, h, colours::white);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x % 2 == 0) image.set(x, y, colours::black);
  return image;
}

// Accepts middle brightness with red and green close together; blue is not looked at. One black
// and one white column averaged give about 128, while either colour unmixed falls outside 60 to
// 200.
bool grey(Colour c) { return c.r > 60 && c.r < 200 && std::abs(c.r - c.g) < 10; }

// The canvas keeps no pixels of a picture once its texture is made: the picture added, its
// pixels gone, still draws in layers shown at half size, and shows in the screenshot.
TEST_F(HeadlessCanvas, PictureWhosePixelsWereDroppedDrawsAndShowsInTheScreenshot) {
  // 400 x 800 units in a window of 200 x 400 make one unit half a pixel, for the GUI layer here
  // and for the room view on the next line.
  canvas_->setGuiSize(400, 800);
  canvas_->setView({0, 0, 400, 800});
  // Declared outside the block so that the id outlives the image, which is destroyed at the
  // closing brace before the first draw.
  SpriteId id = kNoSprite;
  {
    Image strip(80, 40, colours::red);  // frame 0 red, frame 1 green
    for (int y = 0; y < 40; ++y)
      for (int x = 40; x < 80; ++x) strip.set(x, y, colours::green);
    id = canvas_->addSprite("dropped", strip, 2, 0, 0);
  }
  ASSERT_NE(id, kNoSprite);
  EXPECT_EQ(canvas_->spriteInfo(id)->width, 40);  // measured at its own size
  canvas_->setLayer(Layer::Gui);
  // Position 100 at half scale is window pixel 50, so the frame covers 50 to 69: 69 is its last
  // pixel and 75 lies past it.
  canvas_->drawSprite(id, 1, 100, 100);
  canvas_->drawSprite(id, 0, 200, 100);
  const Image frame = finish();
  // Each 40 x 40 frame covers 20 x 20 window pixels.
  EXPECT_TRUE(near(frame.at(60, 60), colours::green));
  EXPECT_TRUE(near(frame.at(69, 69), colours::green));
  EXPECT_TRUE(near(frame.at(110, 60), colours::red));
  EXPECT_TRUE(near(frame.at(75, 60), kBackground));
  EXPECT_TRUE(near(frame.at(60, 75), kBackground));
}

// A window shown at its own size keeps every picture whole: the stripes stay sharp.
TEST_F(HeadlessCanvas, PictureAtTheWindowsOwnSizeKeepsItsPixels) {
  const SpriteId id = canvas_->addSprite("stripes", stripes(40, 40), 1, 0, 0);
  canvas_->drawSprite(id, 0, 100, 100);
  const Image frame = finish();
  EXPECT_TRUE(near(frame.at(100, 120), colours::black));
  EXPECT_TRUE(near(frame.at(101, 120), colours::white));
}

// --- render targets ---

TEST_F(HeadlessCanvas, TargetDrawsInItsOwnPixelsAndBack) {
  canvas_->setView({0, 0, 400, 800});  // would halve everything on the room layer
  const TargetId target = canvas_->createTarget(20, 20);
  ASSERT_NE(target, kNoTarget);
  // Everything drawn from here to resetTarget() goes into the target instead of the frame.
  canvas_->setTarget(target);
  // Cleared to fully transparent, so that the three quarters left unfilled let the background
  // through when the target is drawn later.
  canvas_->clearTarget(Colour{0, 0, 0, 0});
  canvas_->fillRect(0, 0, 10, 10, colours::green);
  canvas_->resetTarget();
  Image pixels;
  ASSERT_TRUE(canvas_->readTarget(target, pixels));
  // If the room view applied here, the square would shrink to 5 x 5 and end at pixel 4, leaving
  // (5, 5) transparent. The comparison is exact and includes alpha, since the pixels come straight
  // from the target.
  EXPECT_EQ(pixels.at(5, 5), colours::green);
  EXPECT_EQ(pixels.at(15, 15).a, 0);
  const SpriteId copy = canvas_->addSpriteFromTarget("copy", target, 1, 0, 0);
  ASSERT_NE(copy, kNoSprite);
  // Sprites copied from a target count as made at run time, unlike those from addSprite() or
  // addDeferredSprite().
  EXPECT_FALSE(canvas_->spriteInfo(copy)->builtIn);
  EXPECT_EQ(canvas_->spriteInfo(copy)->width, 20);
  // Back to one unit per pixel before drawing on the frame, so that the positions below are window
  // pixels.
  canvas_->setView({0, 0, 200, 400});
  canvas_->drawTarget(target, 60, 60);
  // Doubled, the green quarter covers 100 to 119; (122, 122) is still within the sprite but in its
  // transparent part.
  canvas_->drawSprite(copy, 0, 100, 100, 2, 2);
  const Image frame = finish();
  EXPECT_TRUE(near(frame.at(65, 65), colours::green));
  EXPECT_TRUE(near(frame.at(75, 75), kBackground));
  EXPECT_TRUE(near(frame.at(118, 118), colours::green));
  EXPECT_TRUE(near(frame.at(122, 122), kBackground));
}

// --- frames drawn again only where they changed ---

// Frame after frame the same calls, while what they draw from changes under them: each frame
// shows what it draws now, never what the frame before left.
TEST_F(HeadlessCanvas, PictureChangedUnderUnchangedDrawingShowsInTheNextFrame) {
  const TargetId target = canvas_->createTarget(20, 20);
  ASSERT_NE(target, kNoTarget);
  SpriteId sprite = canvas_->addSpriteFromImage("square", Image(10, 10, colours::red), 1, 0, 0);
  // Fills the target and draws the same three shapes each time. It does not open the frame: the
  // first call uses the one from SetUp(), later calls need a beginFrame() before them. The sprite
  // id is captured by reference, so a replaced sprite is picked up.
  const auto frame = [&](Colour inTarget) {
    canvas_->setTarget(target);
    canvas_->clearTarget(inTarget);
    canvas_->resetTarget();
    // Translucent on purpose: if it were blended over what the last frame left, it would brighten
    // from 128 to about 191 and fail the check at the end.
    canvas_->fillCircle(30, 200, 10, colours::white, 0.5);
    canvas_->drawTarget(target, 60, 60);
    canvas_->drawSprite(sprite, 0, 120, 120);
    return finish();
  };
  const Image first = frame(colours::green);
  EXPECT_TRUE(near(first.at(65, 65), colours::green));
  EXPECT_TRUE(near(first.at(125, 125), colours::red));

  canvas_->beginFrame(kBackground);
  const Image repeated = frame(colours::green);
  // The sizes must agree first, because std::equal with three iterators reads as many pixels from
  // the second image as the first one has.
  ASSERT_EQ(repeated.width() * repeated.height(), first.width() * first.height());
  EXPECT_TRUE(std::equal(first.data(), first.data() + first.width() * first.height(), repeated.data()));

  canvas_->beginFrame(kBackground);
  EXPECT_TRUE(near(frame(colours::blue).at(65, 65), colours::blue));

  // Another picture, likely at the freed one's place in memory, drawn by the same call.
  canvas_->deleteSprite(sprite);
  // The old sprite is deleted before this one is added under the same name and size, so only the
  // pixels tell the two apart.
  sprite = canvas_->addSpriteFromImage("square", Image(10, 10, colours::yellow), 1, 0, 0);
  canvas_->beginFrame(kBackground);
  const Image replaced = frame(colours::blue);
  EXPECT_TRUE(near(replaced.at(125, 125), colours::yellow));
  EXPECT_TRUE(near(replaced.at(30, 200), Colour::rgb(128, 128, 148)));
}

// A kept copy at one size, drawn and then replaced by a copy at another size in the same frame,
// still shows where it was drawn.
TEST_F(HeadlessCanvas, CopyReplacedLaterInTheFrameStillShowsWhereItWasDrawn) {
  // Columns 0 to 4 stay red and 5 to 9 turn blue, which shows a wrong scale or offset as a colour
  // in the wrong half.
  Image halves(10, 10, colours::red);
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) halves.set(x, y, colours::blue);
  const SpriteId sprite = canvas_->addSpriteFromImage("halves", halves, 1, 0, 0);
  // Two finished frames with the same draw give the canvas reason to keep a copy at double size.
  // The beginFrame() at the end of the last round leaves the third frame open for what follows.
  for (int frame = 0; frame < 2; ++frame) {
    canvas_->drawSprite(sprite, 0, 20, 20, 2, 2);
    finish();
    canvas_->beginFrame(kBackground);
  }
  canvas_->fillRect(15, 15, 45, 45, colours::white);  // this frame draws there anew
  canvas_->drawSprite(sprite, 0, 20, 20, 2, 2);
  canvas_->drawSprite(sprite, 0, 100, 100, 3, 3);
  canvas_->drawSprite(sprite, 0, 100, 200, 3, 3);
  const Image shot = finish();
  // At double size from x = 20, red covers 20 to 29 and blue 30 to 39. The boxes stop short of the
  // seam and the edges, where smoothing may mix colours.
  EXPECT_EQ(countNot(shot, colours::red, 21, 21, 28, 39), 0);
  EXPECT_EQ(countNot(shot, colours::blue, 32, 21, 39, 39), 0);
  // At triple size from x = 100, red covers 100 to 114 and blue 115 to 129, again checked with a
  // margin at the seam.
  EXPECT_EQ(countNot(shot, colours::red, 101, 201, 113, 229), 0);
  EXPECT_EQ(countNot(shot, colours::blue, 118, 201, 129, 229), 0);
}

// A moving shape is drawn again only around where it was and is: the rest stays as drawn.
TEST_F(HeadlessCanvas, MovingShapeLeavesNothingBehind) {
  const SpriteId dot = canvas_->addSpriteFromImage("dot", Image(4, 4, colours::white), 1, 0, 0);
  for (int step = 0; step < 4; ++step) {
    // The first step draws into the frame that SetUp() opened.
    if (step > 0) canvas_->beginFrame(kBackground);
    canvas_->fillRect(0, 0, 200, 40, colours::white, 0.3);
    canvas_->drawSprite(dot, 0, 190, 390);  // the shapes before and after it go out apart
    // The arguments are two corners, not a size. The square moves by its full width, from 20..49
    // to 50..79 and so on, so its old place is wholly vacated in each step.
    canvas_->fillRect(20 + 30 * step, 100, 50 + 30 * step, 130, colours::red);
    const Image shot = finish();
    EXPECT_EQ(countNot(shot, colours::red, 20 + 30 * step, 100, 50 + 30 * step, 130), 0) << step;
    EXPECT_EQ(countNot(shot, kBackground, 0, 40, 200, 100), 0) << step;
    // Ends at 380 to leave out the white dot at (190, 390).
    EXPECT_EQ(countNot(shot, kBackground, 0, 130, 200, 380), 0) << step;
    // The strip left of the square holds its earlier positions: at step 3 it reaches from 0 to
    // 109, where the squares of steps 0 to 2 were.
    EXPECT_EQ(countNot(shot, kBackground, 0, 100, 20 + 30 * step, 130), 0) << step;
  }
}

// --- text ---

struct TextCase {
  double xscale, yscale, angle;
  // The box the ink must fill, from the anchor, in unscaled text widths across and heights
  // down (turned a quarter: heights across and widths down).
  double left, top, right, bottom;
};

class CyrillicText : public HeadlessCanvas, public testing::WithParamInterface<TextCase> {};

TEST_P(CyrillicText, InksInsideItsMeasuredBox) {
  const TextCase& c = GetParam();
  TextStyle style;
  style.font = canvas_->addTtfFont("sans", kSans, 12);
  ASSERT_NE(style.font, kNoFont);
  const std::string text = "Привет, Ёж";
  // Measured while the style still has its default scale and angle, because the case's box is
  // given in multiples of the unscaled size.
  const double w = canvas_->textWidth(text, style), h = canvas_->textHeight(text, style);
  ASSERT_GT(w, 50);
  // The anchor is at x = 100 in a frame 200 wide, so text reaching 100 or more to the right would
  // be cut off and its ink not counted.
  ASSERT_LT(w * c.xscale, 100);  // stays inside the frame
  style.xscale = c.xscale;
  style.yscale = c.yscale;
  style.angle = c.angle;
  canvas_->drawText(100, 200, text, style);
  const Image frame = finish();
  // At a quarter turn the text's height runs across the screen and its width runs down, so the two
  // swap.
  const double across = c.angle == 0 ? w : h, down = c.angle == 0 ? h : w;
  // Gives the box one spare pixel on each side for smoothed edges; the upper bounds take 2 because
  // countNot() leaves them out. A width of 70 at scale 1 would give columns 99 to 171.
  const int x0 = static_cast<int>(100 + c.left * across) - 1;
  const int x1 = static_cast<int>(100 + c.right * across) + 2;
  const int y0 = static_cast<int>(200 + c.top * down) - 1;
  const int y1 = static_cast<int>(200 + c.bottom * down) + 2;
  const int inside = countNot(frame, kBackground, x0, y0, x1, y1);
  // Enough ink inside rules out a blank frame, which would satisfy the next check as well.
  EXPECT_GT(inside, 100);
  EXPECT_EQ(countNot(frame, kBackground, 0, 0, 200, 400), inside);
}

// The turned case runs upwards from the anchor: one text width above it and one text height to its
// right, hence top -1 and bottom 0.
INSTANTIATE_TEST_SUITE_P(Transforms, CyrillicText,
                         testing::Values(TextCase{1, 1, 0, 0, 0, 1, 1},
                                         TextCase{1.3, 2, 0, 0, 0, 1.3, 2},
                                         TextCase{-1, 1, 0, -1, 0, 0, 1},  // mirrored
                                         TextCase{1, 1, 90, 0, -1, 1, 0}));

// Where a frame's ink lies and how much of it there is.
struct Ink {
  // The bounds start inside out, so that the first inked pixel sets all four. An image without ink
  // keeps right and bottom at -1 and the count at 0.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};

Ink inkOf(const Image& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (near(image.at(x, y), kBackground)) continue;
      // The braces build a complete new value from the old bounds before it is assigned, so no
      // bound is read half updated.
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y),
             ink.count + 1};
    }
  return ink;
}

// Text drawn the same way frame after frame is copied from its second frame on from a picture
// kept of it: each frame shows it where the first drew it, as much of it, in its own colour.
TEST_F(HeadlessCanvas, TextDrawnFrameAfterFrameLooksTheSameInEachFrame) {
  canvas_->setGuiSize(400, 800);  // text at half size, as a small window shows it
  canvas_->setView({0, 0, 400, 800});
  TextStyle style;
  style.font = canvas_->addTtfFont("sans", kSans, 24);
  style.halign = HAlign::Center;
  style.valign = VAlign::Middle;
  std::vector<Image> frames;
  // Three white frames let the kept picture be made and used again; the red one then shows whether
  // a colour was kept along with it.
  for (const Colour colour : {colours::white, colours::white, colours::white, colours::red}) {
    if (!frames.empty()) canvas_->beginFrame(kBackground);
    canvas_->setLayer(Layer::Gui);
    style.colour = colour;
    // At half scale the anchor falls on (100.15, 200.3), between whole pixels, which is why the
    // bounds below may differ by one.
    canvas_->drawText(200.3, 400.6, "Привет, Ёж", style);
    frames.push_back(finish());
  }
  const Ink first = inkOf(frames[0]);
  ASSERT_GT(first.count, 80);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const Ink ink = inkOf(frames[i]);
    EXPECT_NEAR(ink.left, first.left, 1);
    EXPECT_NEAR(ink.right, first.right, 1);
    EXPECT_NEAR(ink.top, first.top, 1);
    EXPECT_NEAR(ink.bottom, first.bottom, 1);
    // Integer division gives a tenth as the allowance: 235 inked pixels may differ by 23.
    EXPECT_NEAR(ink.count, first.count, first.count / 10);
  }
  // The colours are counted in the box of the first frame, since the bounds were just shown to
  // agree within a pixel.
  int red = 0, white = 0;
  for (int y = first.top; y <= first.bottom; ++y)
    for (int x = first.left; x <= first.right; ++x) {
      red += near(frames[3].at(x, y), colours::red) ? 1 : 0;
      white += near(frames[3].at(x, y), colours::white) ? 1 : 0;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(white, 0);
}

TEST_F(HeadlessCanvas, WrappedTextTakesTwoLines) {
  TextStyle style;
  style.font = canvas_->addTtfFont("sans", kSans, 20);
  // Both measures are taken before wrapping is switched on, as the reference for the wrapped
  // sizes.
  const double oneWord = canvas_->textWidth("Привет", style);
  const double oneLine = canvas_->textHeight("Привет мир", style);
  // Just wide enough for the first word, so the line must break at the space.
  style.wrapWidth = oneWord + 1;
  EXPECT_DOUBLE_EQ(canvas_->textHeight("Привет мир", style), 2 * oneLine);
  // The width is that of the widest line, and the space at the break adds nothing to it.
  EXPECT_DOUBLE_EQ(canvas_->textWidth("Привет мир", style), oneWord);
  // The line spacing takes the place of the font's own line height, so two lines measure 2 * 50 =
  // 100, whatever the font.
  style.lineSpacing = 50;
  EXPECT_DOUBLE_EQ(canvas_->textHeight("Привет мир", style), 100);
  canvas_->drawText(10, 10, "Привет мир", style);
  const Image frame = finish();
  // The second line starts one spacing below the anchor, at 10 + 50 = 60.
  EXPECT_GT(countNot(frame, kBackground, 10, 60, 200, 110), 20);  // the second line
}

TEST_F(HeadlessCanvas, AlignedTextCentresOnItsAnchor) {
  TextStyle style;
  style.font = canvas_->addTtfFont("sans", kSans, 20);
  style.halign = HAlign::Center;
  style.valign = VAlign::Middle;
  // A row of equal, symmetrical letters spreads its ink evenly, so both sides of the anchor can be
  // held to the same minimum.
  canvas_->drawText(100, 200, "ШШШ", style);
  const Image frame = finish();
  const int w = static_cast<int>(canvas_->textWidth("ШШШ", style));
  EXPECT_GT(countNot(frame, kBackground, 100 - w / 2, 190, 100, 210), 20);
  EXPECT_GT(countNot(frame, kBackground, 100, 190, 100 + w / 2, 210), 20);
  // Two pixels of slack take up the halved integer width and the smoothed edges; beyond that the
  // frame must be blank from top to bottom.
  EXPECT_EQ(countNot(frame, kBackground, 0, 0, 100 - w / 2 - 2, 400), 0);
  EXPECT_EQ(countNot(frame, kBackground, 100 + w / 2 + 2, 0, 200, 400), 0);
}

// Glyphs: 'i' inks columns 4-5, 'l' columns 2-7, ' ' is blank; each frame 10 x 10.
Image glyphStrip() {
  Image strip(30, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 4; x < 6; ++x) strip.set(x, y, colours::white);
    for (int x = 12; x < 18; ++x) strip.set(x, y, colours::white);
  }
  return strip;
}

struct GlyphFontCase {
  bool proportional;
  const char* text;
  double width, height;
};

class SpriteFontMetrics : public testing::TestWithParam<GlyphFontCase> {};

TEST_P(SpriteFontMetrics, SameOnEveryCanvas) {
  const GlyphFontCase& c = GetParam();
  // Each canvas gets its own strip and font, because the ids belong to the canvas that gave them
  // out.
  for (auto& canvas : {makeNullCanvas(), makeSdlHeadlessCanvas(50, 50)}) {
    TextStyle style;
    const SpriteId strip = canvas->addSprite("glyphs", glyphStrip(), 3, 0, 0);
    // The characters stand for the strip's frames in order: 'i' is frame 0, 'l' frame 1 and the
    // space frame 2. The last argument is the spacing between glyphs.
    style.font = canvas->addSpriteFont("f", strip, "il ", c.proportional, 1);
    EXPECT_DOUBLE_EQ(canvas->textWidth(c.text, style), c.width) << c.text;
    EXPECT_DOUBLE_EQ(canvas->textHeight(c.text, style), c.height) << c.text;
  }
}

// Proportional glyphs take the width of their ink, with spacing 1 between them: "il" is 2 + 1 + 6
// = 9. A blank glyph takes its whole frame, so "i l" is 2 + 1 + 10 + 1 + 6 = 20. Characters not in
// the font add neither width nor spacing. Two lines measure as the wider one, 6 + 1 + 6 = 13, and
// 2 * 10 high. With fixed width each glyph takes 10, so "i l" is 3 * 10 + 2 * 1 = 32.
INSTANTIATE_TEST_SUITE_P(Fonts, SpriteFontMetrics,
                         testing::Values(GlyphFontCase{true, "il", 9, 10},
                                         GlyphFontCase{true, "i l", 20, 10},
                                         GlyphFontCase{true, "ixl!", 9, 10},  // not in the font
                                         GlyphFontCase{true, "i\nll", 13, 20},
                                         GlyphFontCase{false, "il", 21, 10},
                                         GlyphFontCase{false, "i l", 32, 10}));

TEST_F(HeadlessCanvas, ProportionalGlyphsDrawTheirInkSideBySide) {
  TextStyle style;
  const SpriteId strip = canvas_->addSprite("glyphs", glyphStrip(), 3, 0, 0);
  style.font = canvas_->addSpriteFont("f", strip, "il ", true, 1);
  // The blank columns before a glyph's ink are skipped: the ink of 'i' begins in column 4 of its
  // frame but is drawn right at x = 10.
  canvas_->drawText(10, 10, "il", style);
  const Image frame = finish();
  EXPECT_TRUE(near(frame.at(11, 15), colours::white));  // i: 10..11
  EXPECT_TRUE(near(frame.at(12, 15), kBackground));     // spacing
  EXPECT_TRUE(near(frame.at(13, 15), colours::white));  // l: 13..18
  EXPECT_TRUE(near(frame.at(18, 15), colours::white));
  EXPECT_TRUE(near(frame.at(19, 15), kBackground));
}

// Text shown far smaller than its font keeps the ink of its thin strokes: the sum of what it
// adds to the background follows the area it covers, instead of falling away where sampling
// steps over one-pixel stems.
TEST_F(HeadlessCanvas, SmallTextKeepsTheInkOfItsThinStrokes) {
  TextStyle style;
  style.font = canvas_->addTtfFont("sans", kSans, 48);
  ASSERT_NE(style.font, kNoFont);
  // Hides the function of the same name within this test: this one adds up brightness, so that
  // half-covered pixels count in part and not as whole ones.
  const auto inkOf = [](const Image& frame) {
    double ink = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) ink += frame.at(x, y).g;  // the background has no green
    return ink;
  };
  const std::string text = "illi lil";
  canvas_->drawText(10, 10, text, style);
  const double full = inkOf(finish());
  // The sum is divided by below, so it must not be zero.
  ASSERT_GT(full, 0);
  for (const double scale : {0.45, 0.3, 0.2, 0.15}) {
    SCOPED_TRACE(scale);
    canvas_->beginFrame(kBackground);
    style.xscale = style.yscale = scale;
    canvas_->drawText(10.3, 200.6, text, style);
    // Ink grows with area, so at scale 0.3 about 0.3 * 0.3 = 0.09 of the full sum is expected. The
    // ratio is 1 when nothing is lost.
    const double ratio = inkOf(finish()) / (full * scale * scale);
    EXPECT_GT(ratio, 0.75);
    EXPECT_LT(ratio, 1.3);
  }
}

// --- pictures made at run time ---

std::vector<std::uint8_t> pngBytes(const Image& image) {
  // The surface borrows the image's pixels without copying them, so the image has to outlive it,
  // and freeing the surface leaves them alone. The const_cast is there because SDL takes a mutable
  // pointer; the pixels are only read.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Colour*>(image.data()), image.width(), image.height(), 32, image.width() * 4,
      SDL_PIXELFORMAT_RGBA32);
  // A fixed 65536 bytes: the memory stream cannot grow, so a picture that encodes to more would
  // fail to save.
  std::vector<std::uint8_t> buffer(1 << 16);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The final 0 keeps the stream open after saving, because its position is still needed to learn
  // how many bytes were written.
  EXPECT_EQ(IMG_SavePNG_RW(surface, out, 0), 0);
  buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return buffer;
}

TEST_F(HeadlessCanvas, PictureFromPngBytesIsNotBuiltIn) {
  Image strip(6, 4, colours::red);  // frames 3 x 4: red, then blue
  for (int y = 0; y < 4; ++y)
    for (int x = 3; x < 6; ++x) strip.set(x, y, colours::blue);
  // Two frames with the origin at (1, 1), so the draw below also tests the origin under scaling.
  const SpriteId photo = canvas_->addSpriteFromBytes("photo", pngBytes(strip), 2, 1, 1);
  ASSERT_NE(photo, kNoSprite);
  const SpriteInfo* info = canvas_->spriteInfo(photo);
  EXPECT_EQ(info->width, 3);
  EXPECT_EQ(info->height, 4);
  EXPECT_EQ(info->frames, 2);
  EXPECT_FALSE(info->builtIn);
  // The same pixels given as an Image do count as built in, so the flag follows from how a sprite
  // was added and not from what it shows.
  EXPECT_TRUE(canvas_->spriteInfo(canvas_->addSprite("art", strip, 2, 0, 0))->builtIn);
  // The origin is scaled too: 51 - 1 * 4 = 47 is the left edge and the frame covers 47 to 58, so
  // (55, 55) lies within it.
  canvas_->drawSprite(photo, 1, 51, 51, 4, 4);
  const Image frame = finish();
  EXPECT_TRUE(near(frame.at(55, 55), colours::blue));
}

TEST_F(HeadlessCanvas, PictureFromFileIsNotBuiltIn) {
  const std::string path = testing::TempDir() + "gfx_picture.png";
  const SurfacePtr picture7x5(SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_EQ(IMG_SavePNG(picture7x5.get(), path.c_str()), 0);
  const SpriteId picture = canvas_->addSpriteFromFile("p", path, 1, 0, 0);
  // Deleted before the sprite is asked about, so what the canvas needs must have been taken from
  // the file already.
  std::filesystem::remove(path);
  ASSERT_NE(picture, kNoSprite);
  EXPECT_EQ(canvas_->spriteInfo(picture)->width, 7);
  EXPECT_FALSE(canvas_->spriteInfo(picture)->builtIn);
}

// --- failures ---

TEST_F(HeadlessCanvas, BadInputIsRefused) {
  const std::vector<std::uint8_t> junk{1, 2, 3, 4, 5};
  EXPECT_EQ(canvas_->addSpriteFromBytes("junk", junk, 1, 0, 0), kNoSprite);
  EXPECT_EQ(canvas_->addSpriteFromBytes("none", {}, 1, 0, 0), kNoSprite);
  EXPECT_EQ(canvas_->addSpriteFromFile("missing", "/no/such/picture.png", 1, 0, 0), kNoSprite);
  EXPECT_EQ(canvas_->addSprite("empty", Image(), 1, 0, 0), kNoSprite);
  EXPECT_EQ(canvas_->addSprite("frameless", Image(4, 4), 0, 0, 0), kNoSprite);
  // Five frames in a picture 4 pixels wide would leave less than one column for each.
  EXPECT_EQ(canvas_->addSprite("thin", Image(4, 4), 5, 0, 0), kNoSprite);
  // 42 was never given out as a target id on this canvas, nor as a sprite id for the font below.
  EXPECT_EQ(canvas_->addSpriteFromTarget("t", 42, 1, 0, 0), kNoSprite);
  EXPECT_EQ(canvas_->addTtfFont("missing", "/no/such/font.ttf", 20), kNoFont);
  EXPECT_EQ(canvas_->addTtfFont("tiny", kSans, 0), kNoFont);
  EXPECT_EQ(canvas_->addSpriteFont("f", 42, "ab", true, 0), kNoFont);
  EXPECT_EQ(canvas_->createTarget(0, 10), kNoTarget);
  EXPECT_EQ(canvas_->createTarget(10, -1), kNoTarget);
  EXPECT_EQ(makeSdlHeadlessCanvas(0, 10), nullptr);
  EXPECT_EQ(makeSdlHeadlessCanvas(10, -10), nullptr);
  // Between frames the screenshot is written at once, so the bad path shows in the result. During
  // a frame the call would only note the request.
  canvas_->endFrame();
  EXPECT_FALSE(canvas_->saveScreenshot("/no/such/folder/shot.png"));
}

TEST_F(HeadlessCanvas, UnknownAndReleasedIdsDrawNothing) {
  const SpriteId gone = canvas_->addSprite("gone", Image(8, 8, colours::red), 1, 0, 0);
  canvas_->deleteSprite(gone);
  const TargetId freed = canvas_->createTarget(8, 8);
  canvas_->freeTarget(freed);
  TextStyle style;
  style.font = canvas_->addTtfFont("sans", kSans, 20);
  canvas_->deleteFont(style.font);
  const Vertex triangle[] = {{0, 0}, {50, 0}, {0, 50}};
  // A deleted id and two that were never given out, one of them negative, go through each way of
  // drawing a sprite.
  for (SpriteId id : {gone, 999, -7}) {
    canvas_->drawSprite(id, 0, 10, 10);
    canvas_->drawSpriteStretched(id, 0, 10, 10, 50, 50);
    canvas_->drawSpritePart(id, 0, 0, 0, 4, 4, 10, 10);
    canvas_->triangleFan(triangle, id, 0);
  }
  canvas_->setTarget(freed);
  canvas_->drawTarget(freed, 10, 10);
  canvas_->drawText(10, 10, "Привет", style);
  // A default style names no font, which must draw nothing just as the deleted font does.
  canvas_->drawText(10, 10, "Привет", TextStyle{});
  EXPECT_EQ(canvas_->spriteInfo(gone), nullptr);
  // Deleting also frees the name, so a lookup must not return the old id.
  EXPECT_EQ(canvas_->findSprite("gone"), kNoSprite);
  EXPECT_EQ(canvas_->findFont("sans"), kNoFont);
  EXPECT_FALSE(canvas_->targetExists(freed));
  const Image frame = finish();
  EXPECT_EQ(countNot(frame, kBackground, 0, 0, 200, 400), 0);
}

TEST_F(HeadlessCanvas, ScreenshotAskedDuringAFrameShowsThatFrameFinished) {
  canvas_->fillRect(0, 0, 200, 400, colours::green);
  const std::string path = shotPath();
  // True here means that the request was accepted; the file follows at the end of the frame.
  ASSERT_TRUE(canvas_->saveScreenshot(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  // Drawn after the request and over half of the green, so the picture shows red on the left only
  // if it was taken at the end of the frame.
  canvas_->fillRect(0, 0, 100, 400, colours::red);
  canvas_->endFrame();
  const std::optional<Image> shot = loadPicture(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(shot->at(50, 50), colours::red));
  EXPECT_TRUE(near(shot->at(150, 50), colours::green));
}

TEST_F(HeadlessCanvas, ResizedFrameKeepsDrawing) {
  // Closes the frame that SetUp() opened, so that the size changes between frames.
  canvas_->endFrame();
  canvas_->resizeWindow(120, 80);
  // Matches the view to the new size, which keeps one room unit at one window pixel.
  canvas_->setView({0, 0, 120, 80});
  canvas_->beginFrame(kBackground);
  canvas_->fillCircle(110, 70, 4, colours::red);
  const Image frame = finish();
  EXPECT_EQ(frame.width(), 120);
  EXPECT_EQ(frame.height(), 80);
  EXPECT_TRUE(near(frame.at(110, 70), colours::red));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// --- deferred pictures ---

SpriteInfo deferredInfo(const char* name, int frameWidth, int height, int frames) {
  // The width is that of a single frame: a strip of two frames 10 wide is described with 10, and
  // its pixels must then be 20 wide.
  SpriteInfo info;
  info.name = name;
  info.width = frameWidth;
  info.height = height;
  info.frames = frames;
  return info;
}

TEST_F(HeadlessCanvas, DeferredPictureIsAskedForOnceOnItsFirstDrawAndDrawsItsPixels) {
  int asked = 0;
  // The second argument holds one ink span for each frame, here the full width of 10. The function
  // is kept and called later, so the counter it captures by reference must outlive its use.
  const SpriteId two = canvas_->addDeferredSprite(deferredInfo("two", 10, 10, 2), {{0, 10}, {0, 10}}, [&] {
    ++asked;
    Image strip(20, 10, colours::red);
    for (int y = 0; y < 10; ++y)
      for (int x = 10; x < 20; ++x) strip.set(x, y, colours::blue);
    return std::optional<Image>(strip);
  });
  ASSERT_NE(two, kNoSprite);
  EXPECT_EQ(asked, 0);
  // Size and flag come from the description alone, while the pixels have not been asked for.
  EXPECT_EQ(canvas_->spriteInfo(two)->width, 10);
  EXPECT_TRUE(canvas_->spriteInfo(two)->builtIn);
  canvas_->drawSprite(two, 1, 20, 20);
  canvas_->drawSprite(two, 0, 40, 20);
  const Image frame = finish();
  // Both frames were drawn, yet one request brought the whole strip.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(near(frame.at(25, 25), colours::blue));
  EXPECT_TRUE(near(frame.at(45, 25), colours::red));
}

TEST_F(HeadlessCanvas, DeferredPixelsMissingOrOfAnotherSizeDrawNothing) {
  const SpriteId missing = canvas_->addDeferredSprite(deferredInfo("missing", 10, 10, 1), {{0, 10}},
                                                      [] { return std::optional<Image>(); });
  // 12 columns where the description promises 10: the picture is turned down as a whole and not
  // cut or stretched to fit.
  const SpriteId wrong = canvas_->addDeferredSprite(deferredInfo("wrong", 10, 10, 1), {{0, 10}},
                                                    [] { return std::optional<Image>(Image(12, 10, colours::red)); });
  canvas_->drawSprite(missing, 0, 20, 20);
  canvas_->drawSprite(wrong, 0, 60, 20);
  canvas_->drawSprite(missing, 0, 20, 60);  // asked once only: still nothing, no crash
  EXPECT_EQ(countNot(finish(), kBackground, 0, 0, 200, 400), 0);
}

TEST_F(HeadlessCanvas, DeferredPictureWithoutSourceOrWithWrongInkIsRefused) {
  EXPECT_EQ(canvas_->addDeferredSprite(deferredInfo("no source", 10, 10, 1), {{0, 10}}, nullptr), kNoSprite);
  // Two ink spans for a picture of one frame do not match, so the sprite is refused when added and
  // not at its first draw.
  EXPECT_EQ(canvas_->addDeferredSprite(deferredInfo("ink of two", 10, 10, 1), {{0, 10}, {0, 10}},
                                       [] { return std::optional<Image>(); }),
            kNoSprite);
  EXPECT_EQ(canvas_->addDeferredSprite(deferredInfo("empty", 0, 10, 1), {{0, 0}}, [] { return std::optional<Image>(); }),
            kNoSprite);
}

// A deferred picture's pixels are asked for at the scale it is first shown at, and asked for
// again once the window grows to show it at its own size; drawing it more at one scale asks
// nothing more.
TEST_F(HeadlessCanvas, DeferredPictureIsAskedForAgainWhenTheWindowGrows) {
  int asked = 0;
  const SpriteId id = canvas_->addDeferredSprite(deferredInfo("stripes", 40, 40, 1), {{0, 40}}, [&] {
    ++asked;
    return std::optional<Image>(stripes(40, 40));
  });
  // Half scale again: the first request serves a smaller texture, in which neighbouring stripes
  // blend into grey.
  canvas_->setGuiSize(400, 800);
  canvas_->setView({0, 0, 400, 800});
  canvas_->setLayer(Layer::Gui);
  canvas_->drawSprite(id, 0, 100, 100);
  canvas_->drawSprite(id, 0, 200, 100);
  const Image small = finish();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(grey(small.at(60, 60)));

  // finish() has closed the frame, so the resize falls between frames. The GUI layer still
  // measures 400 x 800, which now makes one unit one pixel.
  canvas_->resizeWindow(400, 800);
  canvas_->beginFrame(kBackground);
  canvas_->setLayer(Layer::Gui);
  canvas_->drawSprite(id, 0, 100, 100);
  canvas_->drawSprite(id, 0, 200, 100);
  const Image large = finish();
  // One more request although two sprites were drawn: the first brings the sharper pixels and the
  // second uses them.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(near(large.at(100, 120), colours::black));
  EXPECT_TRUE(near(large.at(101, 120), colours::white));
  EXPECT_TRUE(near(large.at(102, 120), colours::black));
}

TEST(DeferredPicture, MeasuresAsAGlyphFontAndIsNeverAskedForWithoutPixels) {
  int asked = 0;
  auto canvas = makeNullCanvas();
  // The ink spans are worked out from the glyphs beforehand, which lets a proportional font be
  // measured without the source ever being called.
  const SpriteId strip = canvas->addDeferredSprite(deferredInfo("glyphs", 10, 10, 3), scanInk(glyphStrip(), 3), [&] {
    ++asked;
    return std::optional<Image>(glyphStrip());
  });
  TextStyle style;
  style.font = canvas->addSpriteFont("f", strip, "il ", true, 1);
  // The same sum as for the ordinary strip: 2 + 1 + 10 + 1 + 6.
  EXPECT_DOUBLE_EQ(canvas->textWidth("i l", style), 20);
  canvas->drawText(0, 0, "il", style);
  canvas->drawSprite(strip, 0, 0, 0);
  canvas->deleteSprite(strip);
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace qv
