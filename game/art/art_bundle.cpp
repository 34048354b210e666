#include "game/art/art_bundle.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "game/art/art_painters.h"
#include "game/art/text_raster.h"

namespace qv::art {
namespace {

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

}  // namespace

ArtBundle Art_paintBundle(const FontFiles& files) {
  auto sounds = std::async(std::launch::async, synthesiseSounds);
  ArtBundle bundle;
  bundle.pictures = paintEverything(files);
  bundle.sounds = sounds.get();
  return bundle;
}

}  // namespace qv::art
