/*
 * Shows the profile picture, runs the avatar choice around it and keeps the public record in step
 * with it. A press toggles the choice by changing slide targets, and the distance from homeX sets
 * the fade that other parts of the section read. A picked photo goes through async(): it is saved,
 * uploaded under storage_name and shown, and the upload's answer, or a second request for the
 * address, leads to publishing. That part depends on the user id, which create() and a timer wait
 * for.
 */
#include "game/profile/profile_section_my_pic.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/cloud/service_event.h"
#include "engine/cloud/storage_client.h"
#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "game/art/art_kit.h"
#include "game/profile/profile_section_choose.h"
#include "game/profile/profile_files.h"
#include "game/profile/profile_section_gallery.h"
#include "game/profile/profile_section_press.h"
#include "game/profile/profile_section_record.h"
#include "game/services/sound_adapter.h"
#include "game/table/table_pictures.h"

namespace qv::game {

void ProfileSection_myPic::create() {
  ProfileSection_move::create();
  // The fixed reference for the fade and all slide targets; x and goX change, this does not.
  homeX = x;
  Canvas& canvas = game().canvas();
  frame_spr = canvas.findSprite(table_pictures::kRing);
  const SpriteInfo* ring = canvas.spriteInfo(frame_spr);
  // Half the ring's width, or 110 when the sprite has no info, so the press area still exists
  // without the art.
  const double half = ring ? ring->width / 2 : 110;
  setBox(-half, -half, half, half);
  loadShownPicture();
  if (const auto country = Profile_country(game())) spr_flag = Art_flag(game(), *country);
  publishWhenSignedIn();
}

void ProfileSection_myPic::publishWhenSignedIn() {
  const std::string uid = ProfileSection_userId(game());
  // No user id yet: try again in 30 frames. Until one arrives storage_name stays empty, which
  // uploadPicked() takes as not signed in.
  if (uid.empty()) {
    setTimer(kPublishTimer, kSignInPollFrames);
    return;
  }
  storage_name = uid + ".png";
  ProfileSection_publish(game(), "nickname", Profile_nickname(game()));
}

void ProfileSection_myPic::timer(int slot) {
  if (slot == kPublishTimer) publishWhenSignedIn();
}

void ProfileSection_myPic::step() {
  ProfileSection_move::step();
  // At 125 from home the fade is 0.5; at the open position, 230 away, it is 1 - 230/250 = 0.08, so
  // the picture stays faintly visible.
  fade = 1 - std::clamp(std::abs(homeX - x) / kFadeDistance, 0.0, 1.0);
  alpha = fade;
  if (ProfileSection_pressed(*this)) toggleChoice();
}

void ProfileSection_myPic::toggleChoice() {
  Sound_Adapter_play(kSoundClick, kClickPriority, false);
  // Holds only when the choice opens; closeChoice() sets goX back to homeX.
  goX = homeX + kOpenOffsetX;
  if (choiceShown()) {
    closeChoice();
  } else {
    openChoice();
  }
}

// Choices still sliding out count as shown, so a press during that time closes again instead of
// opening a second set.
bool ProfileSection_myPic::choiceShown() const { return game().world().count<ProfileSection_choice>() > 0; }

void ProfileSection_myPic::openChoice() {
  struct Place {
    double column;
    double row;
    int delay;
    int avatar;  // 0: the gallery
  };
  const Place places[] = {
      {kAvatarColumn1, -kAvatarRow, 0, 1}, {kAvatarColumn1, kAvatarRow, 0, 2},
      {kAvatarColumn2, -kAvatarRow, kSecondColumnDelay, 3}, {kAvatarColumn2, kAvatarRow, kSecondColumnDelay, 4},
      {kGalleryColumn, 0, kGalleryDelay, 0},
  };
  const double startX = game().roomWidth() + kChoiceEntryMargin;
  for (const Place& p : places) {
    Ref<ProfileSection_choice> choice;
    if (p.avatar > 0) {
      auto avatar = game().create<ProfileSection_choose_default>(startX, y + p.row);
      avatar->setAvatar(profile_files::kDefaultAvatarPrefix + std::to_string(p.avatar), kAvatarScale);
      choice = avatar;
    } else {
      choice = game().create<ProfileSection_choose_gallery>(startX, y + p.row);
    }
    // Has to follow creation, because create() sets goX to the starting x. With home at 540 the
    // avatar columns come to rest at 505 and 615 and the gallery at 810.
    choice->goX = homeX + p.column;
    if (p.delay > 0) choice->setTimer(kStartDelayTimer, p.delay);
  }
}

void ProfileSection_myPic::closeChoice() {
  goX = homeX;
  const double away = game().roomWidth();
  // A choice removes itself only after passing its start at room width + 100, so its new target
  // must lie beyond that. This holds while homeX plus the column exceeds 100: from home 540, the
  // first column's target becomes room width + 505.
  game().world().each<ProfileSection_choice>([&](ProfileSection_choice& c) { c.goX += away; });
}

void ProfileSection_myPic::releaseShown() {
  // Only a sprite made from the player's file belongs to this entity; an avatar's sprite is not
  // deleted here.
  if (shownFromFile_ && shown != kNoSprite) game().canvas().deleteSprite(shown);
  shown = kNoSprite;
  shownFromFile_ = false;
}

void ProfileSection_myPic::loadShownPicture() {
  // Comes first, since assigning `shown` below would lose the id of a sprite loaded from file, and
  // nothing could delete it then.
  releaseShown();
  Canvas& canvas = game().canvas();
  const DataFolder& files = game().files();
  if (files.exists(profile_files::kOwnPicture)) {
    const auto path = files.pathOf(profile_files::kOwnPicture);
    // The origin of 100 is the middle of the 200-pixel picture.
    shown = canvas.addSpriteFromFile(profile_files::kOwnPicture, path->string(), 1, kOwnPictureOrigin,
                                     kOwnPictureOrigin);
    shownFromFile_ = shown != kNoSprite;
    if (shownFromFile_) return;
    logLine("profile", "the own picture could not be read: the avatar shows");
  }
  shown = Profile_avatarPicture(canvas, Profile_avatar(game()));
}

void ProfileSection_myPic::uploadPicked() {
  if (storage_name.empty()) {
    logLine("profile", "the picked picture is kept on the device: no upload before the sign-in");
  } else {
    // The id ties the answer to this upload. A newer pick overwrites it, and the earlier upload's
    // answer is then ignored.
    upload_request = game().service<StorageClient>().upload(profile_files::kUploadPicture, storage_name);
    ProfileSection_unpublish(game(), "photo");
  }
  loadShownPicture();
  closeChoice();
}

void ProfileSection_myPic::async(const AsyncEvent& event) {
  if (ProfileSection_isPickedPhoto(event)) {
    if (ProfileSection_keepPicked(game(), event.body)) uploadPicked();
    return;
  }
  if (event.kind != AsyncKind::Storage) return;
  if (event.id == upload_request) {
    // Cleared before the outcome is examined, so success and failure alike leave no request
    // pending.
    upload_request = kNoRequest;
    if (event.status != AsyncStatus::Completed) {
      logLine("profile", "the picture's upload failed: " + failureText(event));
      return;
    }
    // The upload's answer carries the address when storage gave the object a download token.
    if (const auto address = event.value.find("downloadUrl");
        event.value.is_object() && address != event.value.end() && address->is_string()) {
      ProfileSection_publish(game(), "photo", *address);
      return;
    }
    // Without an address in the answer, ask for it separately; the branch below receives the
    // reply.
    address_request = game().service<StorageClient>().downloadUrl(storage_name);
  } else if (event.id == address_request) {
    address_request = kNoRequest;
    if (event.status != AsyncStatus::Completed || !event.value.is_string()) {
      logLine("profile", "the uploaded picture has no address: " + failureText(event));
      return;
    }
    ProfileSection_publish(game(), "photo", event.value);
  }
}

void ProfileSection_myPic::draw(Canvas& canvas) {
  const Rect box = boundingBox();
  // The photo is inset on all sides to sit inside the ring: at scale 1 a box 220 wide leaves it
  // 160.
  const double inset = kPhotoInset * xscale;
  canvas.drawSpriteStretched(shown, 0, box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset,
                             colours::white, alpha);
  // Drawn after the photo so that the ring covers its edges.
  canvas.drawSprite(frame_spr, 0, x, y, xscale, yscale, 0, colour, alpha);
  if (spr_flag != kNoSprite)
    canvas.drawSprite(spr_flag, 0, box.x + box.w - kFlagInset * xscale, box.y + kFlagInset * yscale,
                      kFlagScale * xscale, kFlagScale * yscale, 0, colours::white, alpha);
}

// Frees the sprite loaded from the player's file, which would otherwise outlive the entity.
void ProfileSection_myPic::destroyed() { releaseShown(); }

}  // namespace qv::game
