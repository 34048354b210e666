#pragma once
// The room controller: while the player is in a room it polls the room service for the room's
// record, keeps a copy (RoomState) and raises one signal per change (room_signal). Its reactions
// are the plain lobby's; the dominoes lobby and the waiting-while-playing kinds build on it and
// replace the ones they need, passing the other signals on.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/online/online_rooms_viewer.h"
#include "game/online/retry_pause.h"
#include "game/online/room_state.h"

namespace qv::game {

class OnlineRooms_controller : public qv::Entity, public RoomState, protected RoomRecordReactions {
 public:
  static constexpr int kPollTimer = 0;
  // Slots from here on are free for the kinds built on this one.
  static constexpr int kFirstFreeTimer = 1;
  static constexpr int kViewerDelayFrames = 60;
  static constexpr double kFirstPortraitX = 100;
  static constexpr double kPortraitLift = 165;

  std::string myUid;
  std::vector<qv::RequestId> requests;
  std::string roomID;
  int viewer_delay = kViewerDelayFrames;
  // Four portraits of 120 pixels fit across the 720-pixel lobby at this spacing.
  double userDistance = 170;

  void create() override;
  void async(const qv::AsyncEvent& event) override;
  void timer(int slot) override;
  void step() override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;

  bool iAmAdmin() const { return !myUid.empty() && myUid == admin; }
  // The portraits in the order they stand, left to right.
  std::vector<OnlineRooms_viewer*> portraits();
  OnlineRooms_viewer* portraitOf(const std::string& uid);
  // A start request went through: whatever status the next record holds is news, even
  // "waiting" again when the request was refused between two polls.
  void startRequestSent() { status.clear(); }
  // The record of the poll reply being handled ("null" outside its handling).
  const nlohmann::json& record() const { return record_; }

 protected:
  // Signal reactions, one per number.
  virtual void onRecordReceived();
  virtual void onAdminChanged();
  virtual void onStatusChanged();
  virtual void onNameChanged() {}
  virtual void onViewerAdded();
  virtual void onViewerLeft();
  virtual void onPlayerConfirmed();
  virtual void onRoomGone();
  virtual void onViewersRefreshed();
  virtual void onPrivacyChanged() {}

  // The status reactions of onStatusChanged.
  virtual void onWaiting();
  virtual void onConfirmations();
  virtual void onAdminConfirmation();
  virtual void onPlaying();
  // The admin's start once everyone has accepted: the first game document, or a refusal.
  virtual void startGame();

  // The remove, privacy and start-request controls, and the confirmation controls.
  virtual void createAdminControls();
  virtual void createConfirmationControls();
  static void removeRoomControls(qv::Game& game);

  // The admin's press on a portrait that leaves it out of the match or brings it back.
  virtual void toggleListedOnPress();

  virtual const char* gameScreen() const;
  virtual const char* menuScreen() const;

  void roomSignal(int number) override { raise(number); }
  void roomChat(const nlohmann::json& messages) override;

 private:
  void poll();
  void handleReply(const qv::AsyncEvent& event);
  void pollAnswered(const qv::AsyncEvent& event);
  void retryPoll(const std::string& why);
  void markAdminPortrait();

  RetryPause retry_;
  qv::RequestId poll_ = qv::kNoRequest;
  nlohmann::json record_;
  bool gone_ = false;
};

}  // namespace qv::game
