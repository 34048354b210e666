/*
 * Turns one art group into pages of positioned cells, without drawing anything. layoutGroup scales
 * each picture to the group's row height and hands its frames one by one to Flow, which keeps a
 * cursor running left to right and then down. Flow opens a new row or page when the next cell does
 * not fit, and numbers the titles once all cells are placed.
 */
#include "game/screens/gallery_layout.h"

#include <algorithm>

namespace qv::game {
namespace {

double rowHeightOf(art::ArtGroup group) {
  switch (group) {
    case art::ArtGroup::Table: return 64;
    case art::ArtGroup::Panels: return 150;
    case art::ArtGroup::Buttons: return 100;
    case art::ArtGroup::Marks: return 100;
    case art::ArtGroup::Avatars: return 150;
    case art::ArtGroup::Signs: return 96;
    case art::ArtGroup::Letterings: return 64;
    case art::ArtGroup::Glyphs: return 46;
  }
  return 100;
}

std::string shortName(const std::string& name) {
  return name.rfind("Spr_", 0) == 0 ? name.substr(4) : name;
}

class Flow {
 public:
  Flow(const GalleryArea& area, double rowHeight, std::string title)
      : area_(area), rowHeight_(rowHeight), title_(std::move(title)) {
    pages_.push_back({title_, {}});
    x_ = area.left;
    y_ = area.top;
  }

  void place(GalleryCell cell) {
    // The second test lets a cell wider than the whole area stand at the row's start instead of
    // wrapping again.
    if (x_ + cell.slot > area_.right && x_ > area_.left) newRow();
    // The label must fit under the row too. With the default area and 150-high rows, rows start
    // 184 apart: the sixth at 1050 fits, a seventh at 1234 opens a new page. A page without cells
    // is never left behind.
    if (y_ + rowHeight_ + area_.labelHeight > area_.bottom && !pages_.back().cells.empty()) newPage();
    cell.x = x_;
    cell.y = y_ + (rowHeight_ - cell.height) / 2;
    x_ += cell.slot + area_.gap;
    pages_.back().cells.push_back(std::move(cell));
  }

  // Adds a second gap, so different pictures stand further apart than frames of one picture.
  void endPicture() { x_ += area_.gap; }

  std::vector<GalleryPicturePage> pages() {
    // The total is known only after the last cell, so numbering waits until here; a single page
    // keeps its plain title.
    if (pages_.size() > 1)
      for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i].title = title_ + " (" + std::to_string(i + 1) + "/" + std::to_string(pages_.size()) + ")";
    return pages_;
  }

 private:
  void newRow() {
    x_ = area_.left;
    y_ += rowHeight_ + area_.labelHeight + area_.gap;
  }
  void newPage() {
    pages_.push_back({title_, {}});
    x_ = area_.left;
    y_ = area_.top;
  }

  GalleryArea area_;
  double rowHeight_;
  std::string title_;
  std::vector<GalleryPicturePage> pages_;
  double x_ = 0;
  double y_ = 0;
};

}  // namespace

std::vector<GalleryPicturePage> layoutGroup(const Canvas& canvas, art::ArtGroup group,
                                            const GalleryArea& area) {
  const double rowHeight = rowHeightOf(group);
  Flow flow(area, rowHeight, art::groupTitle(group));
  SpriteId body = canvas.findSprite("Spr_tile_body");
  SpriteId white = canvas.findSprite("Spr_tile_white");
  for (const art::ArtEntry& entry : art::pictureTable()) {
    if (entry.group != group) continue;
    SpriteId id = canvas.findSprite(entry.name);
    const SpriteInfo* info = canvas.spriteInfo(id);
    // Zero sizes must be skipped here, as the scale below divides by them.
    if (!info || info->width <= 0 || info->height <= 0) continue;
    // Shrinks but never enlarges: a 300 x 300 picture in a 150-high row gets min(1, 0.5, 2.24) =
    // 0.5.
    double scale = std::min({1.0, rowHeight / info->height, (area.right - area.left) / info->width});
    SpriteId under = entry.name == "Spr_tile_face" ? body : entry.name == "Spr_tile_pips_black" ? white : kNoSprite;
    for (int f = 0; f < info->frames; ++f) {
      GalleryCell cell;
      cell.sprite = id;
      cell.frame = f;
      cell.under = under;
      cell.scale = scale;
      cell.width = info->width * scale;
      cell.height = info->height * scale;
      cell.label = f == 0 ? shortName(entry.name) : std::to_string(f);
      TextStyle style;
      style.font = area.labelFont;
      double labelWidth = area.labelFont == kNoFont ? 0 : canvas.textWidth(cell.label, style) * area.labelScale;
      cell.slot = std::max(cell.width, labelWidth);
      flow.place(std::move(cell));
    }
    flow.endPicture();
  }
  return flow.pages();
}

}  // namespace qv::game
