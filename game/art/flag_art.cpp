#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/gfx/picture_decoder.h"
#include "game/art/art_kit.h"
#include "game/art/paint.h"
#include "game/art/palette.h"

namespace {

constexpr int kFlagW = 80;
constexpr int kFlagH = 60;
const char* const kDefaultFlagFolder = "/usr/share/iso-flags-png-320x240";

// Codes already asked for that have no picture.
struct MissingFlags {
  std::set<std::string> codes;
};

std::string upper(std::string_view code) {
  std::string out;
  for (char c : code) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool twoLetters(std::string_view code) {
  return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
         std::isalpha(static_cast<unsigned char>(code[1])) &&
         static_cast<unsigned char>(code[0]) < 0x80 && static_cast<unsigned char>(code[1]) < 0x80;
}

// The flag shrunk to badge size with softly rounded corners and a fine dark edge.
qv::Image badgeFlag(const qv::Image& source) {
  using namespace qv::art;
  qv::Image small = resized(source, kFlagW, kFlagH);
  qv::Image out(kFlagW, kFlagH);
  Shape shape = Shape::roundRect(1, 1, kFlagW - 2, kFlagH - 2, 6);
  for (int y = 0; y < kFlagH; ++y)
    for (int x = 0; x < kFlagW; ++x) {
      double d = shape.distance(x + 0.5, y + 0.5);
      double cover = std::clamp(0.5 - d, 0.0, 1.0);
      qv::Colour c = small.at(x, y);
      out.set(x, y, {c.r, c.g, c.b, static_cast<std::uint8_t>(c.a * cover)});
    }
  fill(out, shape.outline(1.2), Fill::solid(qv::Colour{0, 0, 0, 110}));
  return out;
}

}  // namespace

std::string Art_flagName(std::string_view code) {
  return twoLetters(code) ? "spr_flag_" + upper(code) : "";
}

qv::SpriteId Art_flag(qv::Game& game, std::string_view code) {
  std::string name = Art_flagName(code);
  if (name.empty()) return qv::kNoSprite;
  qv::Canvas& canvas = game.canvas();
  if (qv::SpriteId id = canvas.findSprite(name); id != qv::kNoSprite) return id;
  std::string key = upper(code);
  auto& missing = game.service<MissingFlags>().codes;
  if (missing.count(key)) return qv::kNoSprite;
  std::string lower = key;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string path = game.setting("flags_folder", kDefaultFlagFolder) + "/" + lower + ".png";
  std::optional<qv::Image> source;
  if (std::filesystem::exists(path)) source = qv::loadPicture(path);
  if (!source || source->empty()) {
    missing.insert(key);
    return qv::kNoSprite;
  }
  qv::SpriteId id = canvas.addSprite(name, badgeFlag(*source), 1, kFlagW / 2.0, kFlagH / 2.0);
  if (id == qv::kNoSprite) {
    qv::logLine("art", "the flag " + name + " could not be registered");
    missing.insert(key);
  }
  return id;
}
