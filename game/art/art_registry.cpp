#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/sys/audio.h"
#include "game/art/art_catalog.h"
#include "game/art/art_kit.h"
#include "game/art/art_painters.h"
#include "game/art/glyph_strips.h"
#include "game/art/sound_art.h"
#include "game/art/text_raster.h"

namespace qv::art {
namespace {

const char* const kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The painters run side by side; each fills its own list, and the lists are joined in this
// order so registration is the same on every run.
PictureList paintEverything(TextRaster& text) {
  std::vector<std::function<void(PictureList&)>> painters = {
      [&](PictureList& l) { paintLetterings(l, text); },
      [&](PictureList& l) { paintTileArt(l); },
      [&](PictureList& l) { paintPanelArt(l); },
      [&](PictureList& l) { paintButtonArt(l, text); },
      [&](PictureList& l) { paintMarkArt(l, text); },
      [&](PictureList& l) { paintAvatarArt(l); },
      [&](PictureList& l) { paintSignArt(l, text); },
      [&](PictureList& l) { paintGlyphStrips(l, text); },
      [&](PictureList& l) { paintEmoji(l, text); },
  };
  std::vector<PictureList> lists(painters.size());
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < painters.size(); i = next++) painters[i](lists[i]);
  };
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  PictureList all;
  for (PictureList& l : lists)
    for (Picture& p : l) all.push_back(std::move(p));
  return all;
}

void checkAgainstTable(const PictureList& pictures) {
  std::set<std::string> painted;
  for (const Picture& p : pictures) painted.insert(p.name);
  for (const ArtEntry& e : pictureTable())
    if (!painted.count(e.name)) logLine("art", "the picture " + e.name + " was not painted");
}

int registerPictures(Canvas& canvas, const PictureList& pictures) {
  int count = 0;
  for (const Picture& p : pictures) {
    if (canvas.findSprite(p.name) != kNoSprite) continue;
    if (canvas.addSprite(p.name, p.strip, p.frames, p.originX, p.originY) == kNoSprite)
      logLine("art", "the picture " + p.name + " could not be registered");
    else
      ++count;
  }
  return count;
}

int registerFonts(Game& game) {
  Canvas& canvas = game.canvas();
  int count = 0;
  for (const TtfFontEntry& f : ttfFontTable()) {
    std::string path = game.setting(f.bold ? "ui_font_bold" : "ui_font", f.bold ? kBoldFont : kRegularFont);
    if (canvas.findFont(f.name) == kNoFont && canvas.addTtfFont(f.name, path, f.size) != kNoFont) ++count;
  }
  for (const GlyphFont& g : glyphFontTable()) {
    SpriteId strip = canvas.findSprite(g.picture);
    if (strip == kNoSprite || canvas.findFont(g.font) != kNoFont) continue;
    if (canvas.addSpriteFont(g.font, strip, g.characters, true, 1) != kNoFont) ++count;
  }
  return count;
}

int registerSounds(Game& game) {
  if (!game.options().withAudio) return 0;
  Audio& audio = game.audio();
  int count = 0;
  for (const SoundPcm& s : synthesiseSounds()) {
    audio.addSound(s.number, s.samples, s.sampleRate);
    ++count;
  }
  return count;
}

}  // namespace
}  // namespace qv::art

qv::art::ArtStats Art_registerAll(qv::Game& game) {
  using namespace qv::art;
  auto start = std::chrono::steady_clock::now();
  ArtStats stats;
  qv::Canvas& canvas = game.canvas();
  if (canvas.findSprite(pictureTable().front().name) == qv::kNoSprite) {
    TextRaster text(game.setting("ui_font", kRegularFont), game.setting("ui_font_bold", kBoldFont),
                    game.setting("emoji_font", kEmojiFont));
    PictureList pictures = paintEverything(text);
    checkAgainstTable(pictures);
    stats.pictures = registerPictures(canvas, pictures);
    stats.fonts = registerFonts(game);
    stats.sounds = registerSounds(game);
    stats.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    qv::logLine("art", std::to_string(stats.pictures) + " pictures, " + std::to_string(stats.fonts) + " fonts and " +
                       std::to_string(stats.sounds) + " sounds made in " + std::to_string(static_cast<int>(stats.milliseconds)) + " ms");
  }
  return stats;
}
