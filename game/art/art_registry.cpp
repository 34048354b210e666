#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <functional>
#include <set>
#include <thread>

#include "engine/core/game.h"
#include "engine/base/log.h"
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

struct FontFiles {
  std::string regular, bold, emoji;
};

// The painters run side by side, each with its own text raster; each fills its own list,
// and the lists are joined in this order so registration is the same on every run.
PictureList paintEverything(const FontFiles& files) {
  using Painter = std::function<void(PictureList&, TextRaster&)>;
  const int letteringParts = 3;
  std::vector<Painter> painters;
  for (int part = 0; part < letteringParts; ++part)
    painters.push_back([part](PictureList& l, TextRaster& t) { paintLetterings(l, t, part, letteringParts); });
  painters.push_back([](PictureList& l, TextRaster& t) { paintGlyphStrips(l, t); });
  painters.push_back([](PictureList& l, TextRaster& t) { paintSignArt(l, t); });
  painters.push_back([](PictureList& l, TextRaster&) { paintPanelArt(l); });
  painters.push_back([](PictureList& l, TextRaster& t) { paintButtonArt(l, t); });
  painters.push_back([](PictureList& l, TextRaster&) { paintTileArt(l); });
  painters.push_back([](PictureList& l, TextRaster& t) { paintMarkArt(l, t); });
  painters.push_back([](PictureList& l, TextRaster& t) { paintEmoji(l, t); });
  painters.push_back([](PictureList& l, TextRaster&) { paintAvatarArt(l); });
  std::vector<PictureList> lists(painters.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    TextRaster text(files.regular, files.bold, files.emoji);
    for (std::size_t i = next++; i < painters.size(); i = next++) painters[i](lists[i], text);
  };
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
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

int registerSounds(Audio& audio, const std::vector<SoundPcm>& sounds) {
  for (const SoundPcm& s : sounds) audio.addSound(s.number, s.samples, s.sampleRate);
  return static_cast<int>(sounds.size());
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace
}  // namespace qv::art

qv::art::ArtStats Art_registerAll(qv::Game& game) {
  using namespace qv::art;
  ArtStats stats;
  qv::Canvas& canvas = game.canvas();
  if (canvas.findSprite(pictureTable().front().name) != qv::kNoSprite) return stats;
  // Opening the sound device is the engine's own cost; it is timed apart from the kit.
  if (game.options().withAudio) {
    auto open = std::chrono::steady_clock::now();
    game.audio().available();
    stats.deviceMilliseconds = millisecondsSince(open);
  }
  auto start = std::chrono::steady_clock::now();
  auto sounds = std::async(std::launch::async, synthesiseSounds);
  FontFiles files{game.setting("ui_font", kRegularFont), game.setting("ui_font_bold", kBoldFont),
                  game.setting("emoji_font", kEmojiFont)};
  PictureList pictures = paintEverything(files);
  checkAgainstTable(pictures);
  stats.pictures = registerPictures(canvas, pictures);
  stats.fonts = registerFonts(game);
  std::vector<SoundPcm> pcm = sounds.get();
  if (game.options().withAudio) stats.sounds = registerSounds(game.audio(), pcm);
  stats.milliseconds = millisecondsSince(start);
  qv::logLine("art", std::to_string(stats.pictures) + " pictures, " + std::to_string(stats.fonts) + " fonts and " +
                         std::to_string(stats.sounds) + " sounds made in " + std::to_string(static_cast<int>(stats.milliseconds)) +
                         " ms (opening the sound device took " + std::to_string(static_cast<int>(stats.deviceMilliseconds)) + " ms more)");
  return stats;
}
