/*
 * Runs the gallery as a single entity, GalleryBook, that holds a flat list of pages and the index
 * of the one on show. Its create() builds the list in order: laid-out pictures, one page of fonts
 * and flags, then the pages other code has added through the GalleryExtras service. Each step
 * counts frames and turns the page on time or on a tap, calling the old page's leave before the
 * new page's enter. Picture and font pages are drawn by the book itself, while added pages show
 * whatever their enter function creates.
 */
#include "game/screens/gallery_screen.h"

#include <array>
#include <vector>

#include "engine/core/game.h"
#include "game/art/art_catalog.h"
#include "game/art/art_kit.h"
#include "game/art/glyph_strips.h"
#include "game/screens/gallery_layout.h"

namespace qv::game {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr std::array<const char*, 15> kFlagSamples = {"US", "ES", "RU", "GB", "FR", "DE", "IT", "BR",
                                                      "MX", "AR", "JP", "IN", "ca", "ng", "QQ"};

constexpr const char* kFontSample = "Dominoes · Dominó · Домино 0123";

struct GalleryExtras {
  std::vector<GalleryExtraPage> pages;
};

struct Page {
  std::string title;
  GalleryPicturePage pictures;
  bool fonts = false;
  int extra = -1;  // index into GalleryExtras
  int frames = kGalleryPageFrames;
  bool playable = false;
};

class GalleryBook : public Entity {
 public:
  static constexpr int kBackDepth = 100000;

  void create() override {
    Canvas& canvas = game().canvas();
    labelFont_ = canvas.findFont("Font_small");
    titleFont_ = canvas.findFont("Font_big");
    background_ = canvas.findSprite("Spr_background");
    depth = kBackDepth;
    GalleryArea area;
    area.labelFont = labelFont_;
    // The title is copied before the page is moved, since braced initialisers are evaluated from
    // left to right.
    for (art::ArtGroup group : {art::ArtGroup::Table, art::ArtGroup::Signs, art::ArtGroup::Panels,
                                art::ArtGroup::Buttons, art::ArtGroup::Marks, art::ArtGroup::Avatars,
                                art::ArtGroup::Letterings, art::ArtGroup::Glyphs})
      for (GalleryPicturePage& p : layoutGroup(canvas, group, area)) pages_.push_back({p.title, std::move(p), false, -1});
    pages_.push_back({"Fonts and flags", {}, true, -1});
    const auto& extras = game().service<GalleryExtras>().pages;
    // The list is read once, here, so pages added later are not shown. Only the index is stored,
    // so entries must not be removed or reordered while the book lives.
    for (std::size_t i = 0; i < extras.size(); ++i)
      pages_.push_back({extras[i].title, {}, false, static_cast<int>(i), std::max(1, extras[i].frames), extras[i].playable});
    for (const char* code : kFlagSamples) flags_.push_back({code, Art_flag(game(), code)});
  }

  // The first page is not reached through turn(), so it is entered here.
  void screenStart() override { enterPage(); }

  void step() override {
    bool tapped = game().input().pointer().pressed && !pages_[index_].playable;
    // The count rises first, so a 90-frame page turns on its 90th step; a tap turns it at once.
    if (++shownFrames_ >= pages_[index_].frames || tapped) turn();
  }

  // Closes the page on show when the book goes, so that its leave function is not missed.
  void destroyed() override { leavePage(); }

  // The backdrop is in the room, behind everything, so that pages which place room entities
  // (the profile section) show them over it.
  void draw(Canvas& canvas) override {
    if (background_ != kNoSprite) canvas.drawSpriteStretched(background_, 0, 0, 0, kWidth, kHeight);
    canvas.fillRect(0, 0, kWidth, kHeight, colours::black, 0.25);
  }

  void drawGui(Canvas& canvas) override {
    const Page& page = pages_[index_];
    text(canvas, titleFont_, kWidth / 2.0, 40, page.title, HAlign::Center, 1.0);
    text(canvas, labelFont_, kWidth - 20, 90,
         "page " + std::to_string(index_ + 1) + " / " + std::to_string(pages_.size()), HAlign::Right, 0.9);
    text(canvas, labelFont_, 20, 90, "Quorvel art kit - tap for the next page", HAlign::Left, 0.9);
    if (page.fonts) drawFonts(canvas);
    for (const GalleryCell& cell : page.pictures.cells) drawCell(canvas, cell);
  }

 private:
  void turn() {
    leavePage();
    // Wraps from the last page to the first. The fonts page is always in the list, so the size is
    // never zero.
    index_ = (index_ + 1) % pages_.size();
    enterPage();
  }

  void enterPage() {
    shownFrames_ = 0;
    const auto& extras = game().service<GalleryExtras>().pages;
    int e = pages_[index_].extra;
    // Either function of an added page may be empty, so it is tested before the call.
    if (e >= 0 && extras[e].enter) extras[e].enter(game());
  }

  void leavePage() {
    const auto& extras = game().service<GalleryExtras>().pages;
    int e = pages_[index_].extra;
    if (e >= 0 && extras[e].leave) extras[e].leave(game());
  }

  void text(Canvas& canvas, FontId font, double tx, double ty, const std::string& s, HAlign align, double scale,
            Colour colour = colours::white) const {
    TextStyle style;
    style.font = font;
    style.halign = align;
    style.valign = VAlign::Middle;
    style.xscale = style.yscale = scale;
    style.colour = colour;
    canvas.drawText(tx, ty, s, style);
  }

  void drawCell(Canvas& canvas, const GalleryCell& cell) const {
    const SpriteInfo* info = canvas.spriteInfo(cell.sprite);
    if (!info) return;
    // Cells hold the top-left corner but sprites are drawn at their origin, so the scaled origin
    // is added: an origin of 50 at scale 0.5 moves the point by 25.
    double dx = cell.x + info->originX * cell.scale, dy = cell.y + info->originY * cell.scale;
    // Drawn first, at the face's point and scale, so the tile body lies beneath the face.
    if (cell.under != kNoSprite) canvas.drawSprite(cell.under, 0, dx, dy, cell.scale, cell.scale);
    canvas.drawSprite(cell.sprite, cell.frame, dx, dy, cell.scale, cell.scale);
    text(canvas, labelFont_, cell.x, cell.y + cell.height + 10, cell.label, HAlign::Left, 0.8, Colour::rgb(235, 225, 190));
  }

  // The scale up to 1 at which `s` fits in `width`: the big font's sample is wider than the page.
  static double fitScale(const Canvas& canvas, FontId font, const std::string& s, double width) {
    TextStyle style;
    style.font = font;
    const double natural = canvas.textWidth(s, style);
    // A sample 1344 wide in a width of 672 gets 0.5. Text that fits, or has no width, stays at 1,
    // so there is no division by zero.
    return natural > width ? width / natural : 1.0;
  }

  void drawFonts(Canvas& canvas) const {
    double y = 150;
    for (const art::TtfFontEntry& f : art::ttfFontTable()) {
      text(canvas, labelFont_, 24, y, f.name + " (" + std::to_string(f.size) + " px)", HAlign::Left, 0.8, Colour::rgb(235, 225, 190));
      text(canvas, canvas.findFont(f.name), 24, y + 36, kFontSample, HAlign::Left,
           fitScale(canvas, canvas.findFont(f.name), kFontSample, kWidth - 48));
      // Larger fonts take more room: a size of 20 moves the next entry down by 64.
      y += 36 + f.size * 1.4;
    }
    // Matched to the glyph fonts by their order in the table, starting over after the fourth, so
    // reordering that table changes which sample a font shows.
    const std::array<const char*, 4> samples = {"0123456789", "0123456789", "+0123456789", "I'll Win Have Fun Move!!"};
    std::size_t i = 0;
    for (const art::GlyphFont& g : art::glyphFontTable()) {
      text(canvas, labelFont_, 24, y, g.font, HAlign::Left, 0.8, Colour::rgb(235, 225, 190));
      text(canvas, canvas.findFont(g.font), 24, y + 14 + g.cellHeight * 0.4, samples[i++ % samples.size()], HAlign::Left, 0.8);
      y += 40 + g.cellHeight * 0.8;
    }
    text(canvas, labelFont_, 24, y, "Flags (spr_flag_ + code)", HAlign::Left, 0.8, Colour::rgb(235, 225, 190));
    y += 24;
    double x = 24;
    for (const auto& [code, id] : flags_) {
      // Columns start at 24 and step by 96, so seven fit (the last at 600) and the 15 samples fill
      // three rows.
      if (x > kWidth - 90) {
        x = 24;
        y += 90;
      }
      // A code without a sprite keeps its place, and its label says so.
      if (id != kNoSprite) canvas.drawSprite(id, 0, x + 40, y + 30);
      text(canvas, labelFont_, x + 40, y + 72, id != kNoSprite ? code : code + std::string(": no flag"), HAlign::Center, 0.8);
      x += 96;
    }
  }

  std::vector<Page> pages_;
  std::vector<std::pair<std::string, SpriteId>> flags_;
  std::size_t index_ = 0;
  int shownFrames_ = 0;
  FontId labelFont_ = kNoFont;
  FontId titleFont_ = kNoFont;
  SpriteId background_ = kNoSprite;
};

void build(Game& game) {
  // Must come before the book, whose create() looks up fonts and sprites at once and keeps the
  // ids.
  Art_registerAll(game);
  game.create<GalleryBook>(0, 0);
}

}  // namespace

void addGalleryScreen(Game& game) { game.addScreen({"gallery", kWidth, kHeight, build}); }

void Gallery_addPage(Game& game, GalleryExtraPage page) {
  // The list belongs to the game, not the book, so pages can be added before any book exists.
  // Adding the same page twice shows it twice.
  game.service<GalleryExtras>().pages.push_back(std::move(page));
}

}  // namespace qv::game
