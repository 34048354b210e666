#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/async_event.h"
#include "game/table/player_profile.h"

namespace qv::game {

// A player badge filled from another player's public record ("Users/" + uid), read once one
// frame after creation: nickname, photo and flag. The badge counts as loaded once its picture is
// there. A "photo" that is a built-in avatar shows that avatar; an uploaded one is fetched by
// RemotePictures, so only from an http or https address and within its size limits, and
// anything else shows the first default avatar. With `withholdUploads`, which starts as whether the local player is
// under 18 (Profile_isMinor) and may be changed right after creating, an uploaded
// photo is never fetched: the built-in picture shows.
class RealTime_PlayerProfile : public PlayerProfile {
 public:
  static constexpr int kReadTimer = 0;
  static constexpr int kSignInPollFrames = 30;

  qv::RequestId read_request = qv::kNoRequest;
  qv::RequestId photo_request = qv::kNoRequest;
  std::string photo;
  bool withholdUploads = false;

  void create() override;
  void timer(int slot) override;
  void async(const qv::AsyncEvent& event) override;
  void destroyed() override;

 protected:
  // Runs when the read timer fires: reads the record (a reader of a reference reads the
  // reference first).
  virtual void startReading();
  void readRecord();
  void takeRecord(const nlohmann::json& record);
  // A built-in avatar by name; the first default avatar for a name that is none.
  void showBuiltIn(const std::string& name);

 private:
  void showPhoto();
  void photoArrived(const qv::AsyncEvent& event);
  void releasePhoto();
  bool photoFromNet_ = false;
};

// The local player's own record, in a 200 x 200 box.
class RealTime_PlayerProfile_me : public RealTime_PlayerProfile {
 public:
  static constexpr double kSide = 200;

  void create() override;

 protected:
  void startReading() override;
};

// A record found through a database path (`ref_touid`) whose value is the uid, read once as
// text in the database instance `ref_instance` (the main one when empty).
class RealTime_PlayerProfile_fromReference : public RealTime_PlayerProfile {
 public:
  std::string ref_touid;
  std::string ref_instance;
  qv::RequestId ref_request = qv::kNoRequest;

  void async(const qv::AsyncEvent& event) override;

 protected:
  void startReading() override;
};

// Whether `text` may be a user id in a database path.
bool PlayerProfile_isUserId(const std::string& text);

}  // namespace qv::game
