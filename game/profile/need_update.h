#pragma once

#include "engine/core/entity.h"
#include "game/ui/popup_ok.h"

namespace qv::game {

// The update check: once the player is signed in it reads "versions/depressed" once; a number
// at or above this build's version shows the system message and the update pop-up. It lives
// across screens (the start-up makes it once per program start) until its read is answered.
class needUpdate : public qv::Entity {
 public:
  static constexpr int kVersion = 1;
  static constexpr int kSignInPollFrames = 30;
  static constexpr const char* kVersionPath = "versions/depressed";

  int version = kVersion;

  void create() override;
  void timer(int slot) override;
  void async(const qv::AsyncEvent& event) override;

 private:
  static constexpr int kAskTimer = 0;
  qv::RequestId request_ = qv::kNoRequest;
};

// Says that a newer build must be installed; its OK opens the game's page in the store.
class needUpdate_popup : public Popup_ok {
 public:
  static constexpr double kHeight = 656;
  static constexpr double kPictureAbove = 100;
  static constexpr double kPictureScale = 0.6;
  // The text goes under the picture, not across it.
  static constexpr double kTextBelow = 45;

  void create() override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;

 protected:
  void computeLines() override;

 private:
  qv::SpriteId picture_ = qv::kNoSprite;
};

// Makes the update check unless one is already waiting.
void needUpdate_ensure(qv::Game& game);

}  // namespace qv::game
