#pragma once

#include <string>

#include "engine/base/async_event.h"
#include "game/profile/profile_section_move.h"

namespace qv::game {

// The profile picture: the player's own picture or default avatar inside the badge ring, with
// the country flag. A press opens or closes the avatar choice; it then slides away from home
// and fades, and the section's buttons wait until it is back.
class ProfileSection_myPic : public ProfileSection_move {
 public:
  static constexpr int kPublishTimer = 1;
  static constexpr int kSignInPollFrames = 30;
  static constexpr double kFadeDistance = 250;
  static constexpr double kAwayFade = 0.5;
  static constexpr double kPhotoInset = 30;
  static constexpr double kFlagInset = 25;
  static constexpr double kFlagScale = 0.6;
  static constexpr double kOwnPictureOrigin = 100;
  // Where the choice puts things, from the picture's home: the picture itself, the two
  // columns of default avatars, the gallery choice; the avatar rows sit above and below the
  // picture's centre.
  static constexpr double kOpenOffsetX = -230;
  static constexpr double kAvatarColumn1 = -35;
  static constexpr double kAvatarColumn2 = 75;
  static constexpr double kGalleryColumn = 270;
  static constexpr double kAvatarRow = 55;
  static constexpr double kAvatarScale = 0.4;
  static constexpr int kSecondColumnDelay = 3;
  static constexpr int kGalleryDelay = 10;
  static constexpr double kChoiceEntryMargin = 100;

  qv::SpriteId shown = qv::kNoSprite;
  qv::SpriteId spr_flag = qv::kNoSprite;
  qv::SpriteId frame_spr = qv::kNoSprite;
  qv::RequestId upload_request = qv::kNoRequest;
  qv::RequestId address_request = qv::kNoRequest;
  std::string storage_name;  // user id + ".png", once the user id is known
  double homeX = 0;
  // 1 at home, 0 from kFadeDistance away.
  double fade = 1;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void async(const qv::AsyncEvent& event) override;
  void draw(qv::Canvas& canvas) override;
  void destroyed() override;

  // Shows the player's own picture when there is one, else the avatar the profile names.
  void loadShownPicture();
  bool choiceShown() const;
  void openChoice();
  void closeChoice();
  // The picked picture is in place ("my_pic.png", "galleryAux.png"): shows it and starts its
  // upload; the record has no "photo" until the upload's address is published. A pick comes
  // from the gallery choice or from a picture file dropped onto the window.
  void uploadPicked();

 private:
  void toggleChoice();
  void publishWhenSignedIn();
  void releaseShown();
  bool shownFromFile_ = false;
};

}  // namespace qv::game
