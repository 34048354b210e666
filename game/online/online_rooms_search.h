#pragma once
// The plain rooms menu's list: the controller that searches the room service and lists what it
// finds, its result entries, the filter that asks for a code or a name, and the refresh button.

#include <nlohmann/json.hpp>
#include <string>

#include "game/online/online_rooms_button_request.h"
#include "game/online/retry_pause.h"

namespace qv::game {

class OnlineRooms_search_controller : public OnlineRooms_button_request {
 public:
  static constexpr int kSearchAgain = 2;
  static constexpr double kEntryStep = 64;

  std::string CodeOrName;
  qv::RequestId request_CodeOrName = qv::kNoRequest;

  void create() override;
  void async(const qv::AsyncEvent& event) override;
  void timer(int slot) override;
  void signal(int number) override;
  void draw(qv::Canvas& canvas) override;

  bool searching() const { return request != qv::kNoRequest || timerActive(kRetryTimer); }
  // Opens the filter's text dialog.
  void askFilter();

 protected:
  // The list of a successful reply, as result entries.
  virtual void listRooms(const std::string& body);
  void step() override {}

 private:
  static constexpr int kRetryTimer = 0;
  void search();

  std::string lastBody_;
  RetryPause retry_;
};

// One room found: "Room: " and its name on the left, its number of viewers on the right; a press
// takes the player into its lobby.
class OnlineRooms_search_match : public OnlineRooms_button_request {
 public:
  static constexpr double kWidth = 400;

  std::string roomID;
  std::string json = "{}";
  std::string name;
  int count = 0;

  void create() override;
  void timer(int slot) override;

 protected:
  void onPress() override;
  void drawLabel(qv::Canvas& canvas) const override;

 private:
  static constexpr int kReadTimer = 0;
};

// "By Code": a code or a name to search for; empty lists the public rooms.
class OnlineRooms_search_filter : public OnlineRooms_button_request {
 public:
  void create() override;

 protected:
  void onPress() override;
  bool lockedByState() const override;
};

// Searches again every `period` frames while no search is out; a press brings it forward.
class OnlineRooms_search_refresh : public OnlineRooms_button_request {
 public:
  static constexpr int kPeriodFrames = 900;

  int period = kPeriodFrames;
  int count = kPeriodFrames;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

 protected:
  void onPress() override { count = 1; }
  bool lockedByState() const override;
};

// The search controller on the screen, if any.
OnlineRooms_search_controller* OnlineRooms_searchController(qv::Game& game);

}  // namespace qv::game
