/*
 * Checks that the box changedBox gives is large enough to bring the shown frame up to date, and
 * small where it should be. Each case records a shown frame and a next one. The test draws the
 * next frame whole, then draws the shown frame and runs the next only inside the box, and expects
 * equal pixels. The box is then held against the outcome the case names. A separate test checks
 * the texture stamps this comparison rests on.
 */
#include "engine/gfx/frame_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gfx/sdl_handles.h"
#include "engine/gfx/texture_stamp.h"

namespace qv {
namespace {

constexpr int kW = 200;
constexpr int kH = 300;
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kGrey{128, 128, 128, 255};

// A texture of 40 x 40 pixels in stripes; `alpha` for every pixel.
TexturePtr striped(SDL_Renderer* renderer, Uint8 alpha) {
  TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 40, 40));
  if (!texture) return nullptr;
  std::vector<Uint32> pixels(40 * 40);
  // Red grows with the column and green with the row, up to 39 * 6 = 234, which fits a byte. No
  // two pixels are alike, so sampling from the wrong place shows in the comparison.
  for (int i = 0; i < 40 * 40; ++i) pixels[i] = (Uint32{alpha} << 24) | ((i % 40) * 6u << 16) | ((i / 40) * 6u << 8) | 90u;
  // The last argument is the length of a row in bytes: 40 pixels of 4 bytes.
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), 40 * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

// Stamped pictures (a translucent photo, an opaque panel) and one without a stamp, on a
// software renderer drawing into a surface of its own.
struct Pictures {
  // The order of the members matters: each is made from the ones above it, and they are destroyed
  // in reverse, textures before the renderer and the renderer before its surface.
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  TexturePtr photo = striped(renderer.get(), 160);
  TexturePtr panel = striped(renderer.get(), 255);
  TexturePtr unstamped = striped(renderer.get(), 255);
  Pictures() {
    // Shapes without a texture take the renderer's own blend mode; without this the translucent
    // band would be drawn opaque.
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    stampTexture(photo.get());
    stampTexture(panel.get());
  }
  std::vector<Uint32> pixels() const {
    const auto* first = static_cast<const Uint32*>(surface->pixels);
    // Reads all rows as one run, which works because 200 pixels of 4 bytes fill a row without
    // padding. The renderer must be flushed first.
    return {first, first + kW * kH};
  }
};

// A square turned an eighth about its centre, sampled from the texture when there is one.
void turnedSquare(FrameRecord& frame, float cx, float cy, float half, SDL_Texture* texture) {
  // Top, right, bottom and left corner. `half` runs from the centre to a corner, so the shape
  // spans twice that: 50 pixels for 25.
  const SDL_Vertex corners[] = {{{cx, cy - half}, kWhite, {0, 0}},
                                {{cx + half, cy}, kWhite, {1, 0}},
                                {{cx, cy + half}, kWhite, {1, 1}},
                                {{cx - half, cy}, kWhite, {0, 1}}};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  const int indices[] = {0, 1, 2, 0, 2, 3};
  frame.geometry(texture, corners, indices);
}

// A square of plain colour, its top-left corner at (x, y).
void square(FrameRecord& frame, float x, float y, float size, SDL_Texture* texture = nullptr) {
  // When a texture is passed, the grey of the vertices darkens it as well.
  const SDL_Vertex corners[] = {{{x, y}, kGrey, {0, 0}},
                                {{x + size, y}, kGrey, {1, 0}},
                                {{x + size, y + size}, kGrey, {1, 1}},
                                {{x, y + size}, kGrey, {0, 1}}};
  const int indices[] = {0, 1, 2, 0, 2, 3};
  frame.geometry(texture, corners, indices);
}

// The frame both cases start from: a clear, a square, the photo copied, a panel copied unblended.
void menu(FrameRecord& frame, Pictures& p) {
  // Resetting first lets a case start from any record; steps added after this call land on top of
  // the menu.
  frame.reset();
  frame.clear({0, 60, 0, 255});
  square(frame, 10, 10, 20);
  frame.copy(p.photo.get(), {0, 0, 40, 40}, {100, 100, 40, 40}, SDL_BLENDMODE_BLEND, kWhite);
  frame.copy(p.panel.get(), {0, 0, 40, 40}, {50, 200, 40, 40}, SDL_BLENDMODE_NONE, kWhite);
}

// The menu with a turning photo and a moving translucent band over it: each frame differs.
void turning(FrameRecord& frame, Pictures& p, float step) {
  menu(frame, p);
  // From step 3 to step 7 the turned photo moves from x 38..88 to 42..92 and the band from 3..83
  // to 7..87. The box has to take in the old places and the new.
  turnedSquare(frame, 60 + step, 120, 25, p.photo.get());
  const SDL_Vertex band[] = {{{step, 60}, {0, 0, 0, 70}, {0, 0}},
                             {{step + 80, 60}, {0, 0, 0, 70}, {0, 0}},
                             {{step + 80, 75}, {0, 0, 0, 70}, {0, 0}},
                             {{step, 75}, {0, 0, 0, 70}, {0, 0}}};
  const int indices[] = {0, 1, 2, 0, 2, 3};
  frame.geometry(nullptr, band, indices);
}

// Same stands for an empty box, Within for one that holds mustCover but stays under a quarter of
// the frame, Whole for the full frame, and Unknown for no answer.
enum class Outcome { Same, Within, Whole, Unknown };

struct ChangeCase {
  // Becomes part of the test's name, so it is limited to letters, digits and underscores.
  std::string name;
  std::function<void(FrameRecord&, Pictures&)> next;  // draws the next frame
  Outcome outcome;
  SDL_Rect mustCover{};  // for Within: the box must hold this and stay clear of the whole frame
  std::function<void(FrameRecord&, Pictures&)> shown = menu;  // the frame the window shows
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class FrameChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(FrameChange, BoxHoldsEveryPixelThatCanDiffer) {
  const ChangeCase& c = GetParam();
  Pictures p;
  ASSERT_TRUE(p.renderer && p.photo && p.panel);
  FrameRecord shown, next;
  // The shown frame must be recorded first: one case stamps the photo anew while recording the
  // next, and in the other order both records would carry the new stamp.
  c.shown(shown, p);
  c.next(next, p);
  // Asked before anything is sent, since a record that has run even in part gives no box.
  const std::optional<SDL_Rect> box = next.changedBox(shown, kW, kH);
  if (box && c.outcome != Outcome::Unknown) {
    // Drawn again only inside the box over the frame shown, the pixels are those of the next
    // frame drawn whole.
    next.runPending(p.renderer.get());
    // The renderer may hold drawing back in a batch; flushing brings it to the surface before the
    // pixels are read.
    SDL_RenderFlush(p.renderer.get());
    const std::vector<Uint32> whole = p.pixels();
    // `next` has been sent and would draw nothing more, so both frames are recorded afresh.
    FrameRecord again;
    c.next(again, p);
    FrameRecord shownAgain;
    c.shown(shownAgain, p);
    shownAgain.runPending(p.renderer.get());
    // Draws over the pixels the shown frame has just left, so anything that differs outside the
    // box would stay wrong and fail the comparison.
    again.runWithin(p.renderer.get(), *box);
    SDL_RenderFlush(p.renderer.get());
    EXPECT_TRUE(p.pixels() == whole);
  }
  switch (c.outcome) {
    case Outcome::Unknown:
      EXPECT_FALSE(box);
      break;
    case Outcome::Same:
      ASSERT_TRUE(box);
      EXPECT_TRUE(SDL_RectEmpty(&*box));
      break;
    case Outcome::Whole:
      ASSERT_TRUE(box);
      EXPECT_EQ(box->w, kW);
      EXPECT_EQ(box->h, kH);
      break;
    case Outcome::Within: {
      ASSERT_TRUE(box);
      SDL_Rect both{};
      SDL_UnionRect(&*box, &c.mustCover, &both);
      // The union equals the box only when mustCover lies wholly inside it.
      EXPECT_TRUE(SDL_RectEquals(&both, &*box)) << box->x << "," << box->y << " " << box->w << "x" << box->h;
      // A quarter of 200 x 300 is 15000 pixels; without this limit a box of the whole frame would
      // pass as well.
      EXPECT_LT(box->w * box->h, kW * kH / 4);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameChange,
    testing::Values(
        ChangeCase{"DrawnAlike", [](FrameRecord& f, Pictures& p) { menu(f, p); }, Outcome::Same},
        ChangeCase{"SquareMoved",
                   [](FrameRecord& f, Pictures& p) {
                     f.reset();
                     f.clear({0, 60, 0, 255});
                     // The old square spans 10..30 both ways, the new one 14..34 by 12..32.
                     // Together they make the 24 x 22 box expected below.
                     square(f, 14, 12, 20);
                     f.copy(p.photo.get(), {0, 0, 40, 40}, {100, 100, 40, 40}, SDL_BLENDMODE_BLEND, kWhite);
                     f.copy(p.panel.get(), {0, 0, 40, 40}, {50, 200, 40, 40}, SDL_BLENDMODE_NONE, kWhite);
                   },
                   Outcome::Within, {10, 10, 24, 22}},
        ChangeCase{"PictureRedrawnInPlace",
                   [](FrameRecord& f, Pictures& p) {
                     // Only the stamp changes, not the pixels or the steps, so the photo's copy is
                     // the one step that differs.
                     stampTexture(p.photo.get());
                     menu(f, p);
                   },
                   Outcome::Within, {100, 100, 40, 40}},
        ChangeCase{"StepAddedOnTop",
                   [](FrameRecord& f, Pictures& p) {
                     menu(f, p);
                     // The shown record runs out first, which leaves this last step without a
                     // partner.
                     square(f, 150, 20, 10);
                   },
                   Outcome::Within, {150, 20, 10, 10}},
        ChangeCase{"StepTakenOut",
                   [](FrameRecord& f, Pictures& p) {
                     f.reset();
                     f.clear({0, 60, 0, 255});
                     // Meets the shown square, finds its partner one step further on, and so
                     // leaves the square unmatched on the shown side alone.
                     f.copy(p.photo.get(), {0, 0, 40, 40}, {100, 100, 40, 40}, SDL_BLENDMODE_BLEND, kWhite);
                     f.copy(p.panel.get(), {0, 0, 40, 40}, {50, 200, 40, 40}, SDL_BLENDMODE_NONE, kWhite);
                   },
                   Outcome::Within, {10, 10, 20, 20}},
        ChangeCase{"ChangeHiddenUnderAnUnchangedOpaqueCopy",
                   [](FrameRecord& f, Pictures& p) {
                     f.reset();
                     f.clear({0, 60, 0, 255});
                     square(f, 10, 10, 20);
                     // Its box with the extra pixel, 59..76 by 209..226, lies inside the panel's
                     // 50..90 by 200..240, so the change cannot be seen.
                     square(f, 60, 210, 15);  // under the panel
                     f.copy(p.photo.get(), {0, 0, 40, 40}, {100, 100, 40, 40}, SDL_BLENDMODE_BLEND, kWhite);
                     f.copy(p.panel.get(), {0, 0, 40, 40}, {50, 200, 40, 40}, SDL_BLENDMODE_NONE, kWhite);
                   },
                   Outcome::Same},
        ChangeCase{"ChangeReachingPastAnOpaqueCopyShows",
                   [](FrameRecord& f, Pictures& p) {
                     f.reset();
                     f.clear({0, 60, 0, 255});
                     square(f, 10, 10, 20);
                     // Reaches x 100 while the panel ends at 90, so the panel does not hold it and
                     // its whole box counts.
                     square(f, 80, 210, 20);  // half under the panel
                     f.copy(p.photo.get(), {0, 0, 40, 40}, {100, 100, 40, 40}, SDL_BLENDMODE_BLEND, kWhite);
                     f.copy(p.panel.get(), {0, 0, 40, 40}, {50, 200, 40, 40}, SDL_BLENDMODE_NONE, kWhite);
                   },
                   Outcome::Within, {80, 210, 20, 20}},
        ChangeCase{"ChangeUnderABlendedCopyShows",
                   [](FrameRecord& f, Pictures& p) {
                     f.reset();
                     f.clear({0, 60, 0, 255});
                     square(f, 10, 10, 20);
                     // Lies wholly inside the photo's 100..140, but a blended copy does not count
                     // as a cover.
                     square(f, 110, 110, 15);  // under the photo, which lets it through
                     f.copy(p.photo.get(), {0, 0, 40, 40}, {100, 100, 40, 40}, SDL_BLENDMODE_BLEND, kWhite);
                     f.copy(p.panel.get(), {0, 0, 40, 40}, {50, 200, 40, 40}, SDL_BLENDMODE_NONE, kWhite);
                   },
                   Outcome::Within, {110, 110, 15, 15}},
        ChangeCase{"TexturedShapeCutByTheBoxIsTakenWhole",
                   [](FrameRecord& f, Pictures& p) {
                     menu(f, p);
                     square(f, 20, 150, 60, p.photo.get());
                     square(f, 70, 140, 20);  // reaches into the textured square
                   },
                   Outcome::Within, {20, 140, 70, 70}},
        ChangeCase{"TurnedPictureAndTranslucentBandMove",
                   [](FrameRecord& f, Pictures& p) { turning(f, p, 7); }, Outcome::Within, {3, 60, 88, 85},
                   [](FrameRecord& f, Pictures& p) { turning(f, p, 3); }},
        ChangeCase{"ClearOfAnotherColour",
                   [](FrameRecord& f, Pictures& p) {
                     menu(f, p);
                     // A clear's box is larger than any frame, and cut to this one it gives the
                     // full 200 x 300.
                     f.clear({0, 0, 0, 255});
                   },
                   Outcome::Whole},
        ChangeCase{"PictureWithoutAStamp",
                   [](FrameRecord& f, Pictures& p) {
                     menu(f, p);
                     // Even this 4 x 4 copy is enough to make the comparison of the whole frame
                     // give no answer.
                     f.copy(p.unstamped.get(), {0, 0, 4, 4}, {0, 0, 4, 4}, SDL_BLENDMODE_BLEND, kWhite);
                   },
                   Outcome::Unknown},
        ChangeCase{"PartlySentAlready",
                   [](FrameRecord& f, Pictures& p) {
                     menu(f, p);
                     // Sends all the steps, so the record counts as partly run.
                     f.runPending(p.renderer.get());
                   },
                   Outcome::Unknown}),
    [](const testing::TestParamInfo<ChangeCase>& each) { return each.param.name; });

// A texture freed and another made at its address must not pass for the first.
TEST(TextureStamp, EveryContentHasItsOwnStamp) {
  Pictures p;
  ASSERT_TRUE(p.photo);
  EXPECT_NE(textureStamp(p.photo.get()), 0u);
  EXPECT_NE(textureStamp(p.photo.get()), textureStamp(p.panel.get()));
  const std::uint64_t before = textureStamp(p.photo.get());
  // The texture and its address stay the same, so only the new stamp can tell the contents apart.
  stampTexture(p.photo.get());
  EXPECT_NE(textureStamp(p.photo.get()), before);
  TexturePtr fresh(SDL_CreateTexture(p.renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4));
  // A texture that was not stamped reads as 0, the value FrameRecord takes for unknown content.
  EXPECT_EQ(textureStamp(fresh.get()), 0u);
}

}  // namespace
}  // namespace qv
