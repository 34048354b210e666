/*
 * Takes a picked photo from a path to two saved PNG files. The checks run before the costly work:
 * byte size, then picture dimensions, then the full decode, and only then the shrinking and
 * saving. A failure up to the decode returns before either saved file is touched.
 */
#include "game/profile/profile_section_gallery.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/gfx/picture_decoder.h"
#include "engine/gfx/picture_shrink.h"
#include "engine/gfx/picture_size.h"
#include "engine/gfx/png_file.h"
#include "engine/io/data_folder.h"
#include "engine/sys/photo_picker.h"
#include "game/profile/profile_files.h"

namespace qv::game {
namespace {

// A camera's photo fits well inside these; anything larger is not decoded.
constexpr std::uintmax_t kMaxPickedBytes = std::uintmax_t{40} << 20;
// Byte size says little about pixel count, since a plain picture compresses to very little; this
// bounds the decoded size. A side of 12000 still passes, 12001 does not.
constexpr int kMaxPickedSide = 12000;

std::optional<std::vector<std::uint8_t>> readPicked(const std::string& path) {
  std::error_code error;
  // With the error_code overload a missing or unreadable file is reported through `error` instead
  // of an exception.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kMaxPickedBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that has become shorter since its size was taken fails here, so no half-filled buffer
  // is returned.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

bool savePicked(Game& game, const Image& picture, const char* name) {
  const auto path = game.files().pathOf(name);
  return path && savePng(picture, *path);
}

}  // namespace

// The gallery choice does not keep the returned id: the answer is recognised by its kind and type,
// which also lets a dropped file take the same route.
RequestId ProfileSection_askGallery(Game& game) { return game.photoPicker().open(); }

bool ProfileSection_isPickedPhoto(const AsyncEvent& event) {
  return event.kind == AsyncKind::Picker && event.type == "photo" && event.status == AsyncStatus::Completed;
}

bool ProfileSection_keepPicked(Game& game, const std::string& path) {
  const auto bytes = readPicked(path);
  const auto size = bytes ? pictureSize(*bytes) : std::nullopt;
  if (!size || size->width > kMaxPickedSide || size->height > kMaxPickedSide) {
    logLine("profile", "the picked file is not a PNG or JPEG picture of a usable size: kept the old picture");
    return false;
  }
  const auto picture = decodePicture(*bytes);
  if (!picture) {
    logLine("profile", "the picked picture could not be decoded: kept the old picture");
    return false;
  }
  // Shrunk once and used for both files, so the uploaded and the shown picture match.
  const Image shrunk = shrinkPicture(*picture, kOwnPictureSide, kOwnPictureSide);
  // The upload's copy first: "my_pic.png" is what the player sees, so it goes once both exist.
  if (!savePicked(game, shrunk, profile_files::kUploadPicture) || !savePicked(game, shrunk, profile_files::kOwnPicture)) {
    logLine("profile", "the picked picture could not be saved in the data folder");
    return false;
  }
  return true;
}

}  // namespace qv::game
