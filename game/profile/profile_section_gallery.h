#pragma once

#include <string>

#include "engine/base/async_event.h"

namespace qv {
class Game;
}

namespace qv::game {

// The side of the player's own picture, in pixels.
inline constexpr int kOwnPictureSide = 200;

// Asks the device's photo picker for a picture; its answer (kind Picker) reaches the profile
// picture, which takes it with ProfileSection_keepPicked.
qv::RequestId ProfileSection_askGallery(qv::Game& game);

// Whether the event is a picked photo: the picker's answer to a request, or a file dropped onto
// the window.
bool ProfileSection_isPickedPhoto(const qv::AsyncEvent& event);

// Reads the picked file (PNG or JPEG), shrinks it to 200 x 200 and saves it as "galleryAux.png"
// (for the upload) and "my_pic.png" (the shown picture). False, with a log line and the old
// files kept, when the file is not a picture that can be read.
bool ProfileSection_keepPicked(qv::Game& game, const std::string& path);

}  // namespace qv::game
