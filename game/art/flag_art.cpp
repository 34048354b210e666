/*
 * Finds or makes the small flag sprite for a two-letter code. A code is checked, turned into a
 * sprite name and looked up on the canvas; only a first request reads a PNG, trims it and
 * registers it. Codes that fail are remembered in a service of the game, so they cost one attempt
 * and not one per call.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/gfx/picture_decoder.h"
#include "game/art/art_kit.h"
#include "game/art/paint.h"

namespace {

constexpr int kFlagW = 80;
constexpr int kFlagH = 60;
// Used unless the flags_folder setting names another folder.
const char* const kDefaultFlagFolder = "/usr/share/iso-flags-png-320x240";

// Codes already asked for that have no picture.
struct MissingFlags {
  // Upper-case codes. Nothing here removes one, so a picture added later is not noticed while this
  // set lives.
  std::set<std::string> codes;
};

std::string upper(std::string_view code) {
  std::string out;
  for (char c : code) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Only two plain ASCII letters pass. The casts are needed because isalpha is undefined for
// negative values, and the 0x80 tests because some locales count higher bytes as letters.
bool twoLetters(std::string_view code) {
  return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
         std::isalpha(static_cast<unsigned char>(code[1])) &&
         static_cast<unsigned char>(code[0]) < 0x80 && static_cast<unsigned char>(code[1]) < 0x80;
}

// The flag picture without its drop-shadow margin, shrunk to badge size.
qv::Image badgeFlag(const qv::Image& source) {
  using namespace qv::art;
  PixelBox body = inkBox(source, 200);
  if (body.empty()) return resized(source, kFlagW, kFlagH);
  // The box's edges are inclusive, hence the + 1: columns 10 to 309 make 300.
  qv::Image cropped(body.right - body.left + 1, body.bottom - body.top + 1);
  blit(cropped, source, -body.left, -body.top);
  return resized(cropped, kFlagW, kFlagH);
}

}  // namespace

std::string Art_flagName(std::string_view code) {
  // Case does not matter: "us" and "US" share one name. Other input gives an empty name, which
  // Art_flag answers with kNoSprite.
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
    // Remembering this failure too avoids decoding the file and writing the log line again on the
    // next call.
    missing.insert(key);
  }
  return id;
}
