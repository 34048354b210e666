#include "game/art/art_bundle.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "game/art/art_painters.h"
#include "game/art/text_raster.h"

namespace qv::art {
namespace {

using Painter = std::function<void(PictureList&, TextRaster&)>;

// The letterings are most of the kit's pixels, so they are shared out over several groups.
constexpr int kLetteringParts = 3;

std::vector<Painter> painters() {
  std::vector<Painter> all;
  for (int part = 0; part < kLetteringParts; ++part)
    all.push_back([part](PictureList& l, TextRaster& t) { paintLetterings(l, t, part, kLetteringParts); });
  all.push_back([](PictureList& l, TextRaster& t) { paintGlyphStrips(l, t); });
  all.push_back([](PictureList& l, TextRaster& t) { paintSignArt(l, t); });
  all.push_back([](PictureList& l, TextRaster&) { paintPanelArt(l); });
  all.push_back([](PictureList& l, TextRaster& t) { paintButtonArt(l, t); });
  all.push_back([](PictureList& l, TextRaster&) { paintTileArt(l); });
  all.push_back([](PictureList& l, TextRaster& t) { paintMarkArt(l, t); });
  all.push_back([](PictureList& l, TextRaster& t) { paintEmoji(l, t); });
  all.push_back([](PictureList& l, TextRaster&) { paintAvatarArt(l); });
  return all;
}

// The painters run side by side, each thread with its own text raster.
void paintPictures(const FontFiles& files, const ArtGroupTaker& take) {
  const std::vector<Painter> groups = painters();
  std::atomic<std::size_t> next{0};
  std::mutex taking;
  auto work = [&] {
    TextRaster text(files.regular, files.bold, files.emoji);
    for (std::size_t i = next++; i < groups.size(); i = next++) {
      PictureList pictures;
      groups[i](pictures, text);
      std::lock_guard<std::mutex> one(taking);
      take(i, pictures);
    }
  };
  // Each thread holds the group it paints: three keep a first start as quick as four did while
  // holding less of the kit at once.
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 3u);
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

}  // namespace

std::size_t Art_groupCount() { return painters().size(); }

std::vector<SoundPcm> Art_paintGroups(const FontFiles& files, const ArtGroupTaker& take) {
  auto sounds = std::async(std::launch::async, synthesiseSounds);
  paintPictures(files, take);
  return sounds.get();
}

ArtBundle Art_paintBundle(const FontFiles& files) {
  std::vector<PictureList> groups(Art_groupCount());
  ArtBundle bundle;
  bundle.sounds = Art_paintGroups(files, [&](std::size_t group, PictureList& pictures) { groups[group] = std::move(pictures); });
  for (PictureList& group : groups)
    for (Picture& p : group) bundle.pictures.push_back(std::move(p));
  return bundle;
}

}  // namespace qv::art
