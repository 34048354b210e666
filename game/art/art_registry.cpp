/*
 * Takes the art for one start, freshly painted or kept in the data folder, and hands it to the
 * canvas and audio. Art_registerAll obtains the art, logs listed pictures that are absent, then
 * registers pictures, fonts and sounds. Pictures must come before fonts, because a glyph font is
 * built on a strip that is already a sprite. Picture and font names the canvas already knows are
 * skipped and not counted.
 */
#include <chrono>
#include <set>

#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "engine/base/log.h"
#include "engine/sys/audio.h"
#include "game/art/art_catalog.h"
#include "game/art/art_kit.h"
#include "game/art/glyph_strips.h"
#include "game/art/kept_art.h"
#include "game/art/sound_art.h"

namespace qv::art {
namespace {

const char* const kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Only reports: a missing picture is logged and the start goes on. A painted picture that is
// absent from the table is not mentioned.
void checkAgainstTable(const StartArt& art) {
  std::set<std::string> painted;
  if (art.kept)
    for (const KeptPicture& p : art.kept->index().pictures) painted.insert(p.name);
  else
    for (const Picture& p : art.painted->pictures) painted.insert(p.name);
  for (const ArtEntry& e : pictureTable())
    if (!painted.count(e.name)) logLine("art", "the picture " + e.name + " was not painted");
}

// Each picture's pixels are let go once the canvas has taken them, so the kit is never held
// twice over.
int registerPictures(Canvas& canvas, PictureList& pictures) {
  int count = 0;
  for (Picture& p : pictures) {
    if (canvas.findSprite(p.name) != kNoSprite) continue;
    if (canvas.addSprite(p.name, p.strip, p.frames, p.originX, p.originY) == kNoSprite)
      logLine("art", "the picture " + p.name + " could not be registered");
    else
      ++count;
    // Reached after a failed registration too, while a picture skipped above keeps its pixels.
    p.strip = Image();
  }
  return count;
}

// A kept kit's pictures are known by size at once; their pixels are read when first drawn.
int registerKeptPictures(Canvas& canvas, const std::shared_ptr<KeptArt>& kept) {
  int count = 0;
  const std::vector<KeptPicture>& pictures = kept->index().pictures;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const KeptPicture& p = pictures[i];
    if (canvas.findSprite(p.name) != kNoSprite) continue;
    // The kept width is that of the whole strip, and SpriteInfo takes one frame's: 300 with 3
    // frames gives 100.
    SpriteInfo info{p.name, p.width / p.frames, p.height, p.frames, p.originX, p.originY, true};
    // The callback holds its own share of the kept kit, so the kit lives on after this call for as
    // long as the canvas may still ask for pixels. The index is copied, because the loop variable
    // is gone by then.
    if (canvas.addDeferredSprite(info, p.ink, [kept, i] { return kept->pixels(i); }) == kNoSprite)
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
    // The lookup comes first, so a font already present is neither loaded again nor counted.
    if (canvas.findFont(f.name) == kNoFont && canvas.addTtfFont(f.name, path, f.size) != kNoFont) ++count;
  }
  for (const GlyphFont& g : glyphFontTable()) {
    SpriteId strip = canvas.findSprite(g.picture);
    // A font whose strip is not a sprite is left out, and the others still go in.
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

qv::art::ArtStats Art_registerAll(qv::Game& game, qv::art::ArtSource source) {
  using namespace qv::art;
  ArtStats stats;
  qv::Canvas& canvas = game.canvas();
  // One picture answers for the whole kit: if the table's first name is known, the call returns
  // with its stats all zero.
  if (canvas.findSprite(pictureTable().front().name) != qv::kNoSprite) return stats;
  // Opening the sound device is the engine's own cost; it is timed apart from the kit.
  if (game.options().withAudio) {
    auto open = std::chrono::steady_clock::now();
    game.audio().available();
    stats.deviceMilliseconds = millisecondsSince(open);
  }
  auto start = std::chrono::steady_clock::now();
  // registerFonts reads the same two text font settings with the same defaults, so the kit and the
  // canvas fonts are given the same files.
  FontFiles files{game.setting("ui_font", kRegularFont), game.setting("ui_font_bold", kBoldFont),
                  game.setting("emoji_font", kEmojiFont)};
  StartArt art = source == ArtSource::KeptInDataFolder ? Art_openForDrawing(game.files(), files) : Art_paint(files);
  checkAgainstTable(art);
  // The kit comes in one of two forms: kept is tested first, and painted is read only when kept is
  // null.
  stats.pictures = art.kept ? registerKeptPictures(canvas, art.kept) : registerPictures(canvas, art.painted->pictures);
  stats.fonts = registerFonts(game);
  if (game.options().withAudio) stats.sounds = registerSounds(game.audio(), art.sounds());
  stats.milliseconds = millisecondsSince(start);
  qv::logLine("art", std::to_string(stats.pictures) + " pictures, " + std::to_string(stats.fonts) + " fonts and " +
                         std::to_string(stats.sounds) + " sounds ready in " + std::to_string(static_cast<int>(stats.milliseconds)) +
                         " ms (opening the sound device took " + std::to_string(static_cast<int>(stats.deviceMilliseconds)) + " ms more)");
  return stats;
}
