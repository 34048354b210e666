/*
 * Searches for rooms and shows the results as join buttons. The controller owns the search: its
 * reply goes through the base button's handling, and kSucceeded then turns the stored body into
 * entries. The filter and refresh buttons hold no results; they find the controller, lock
 * themselves while it is searching or absent, and ask it to search again. A new search by signal
 * first removes the old entries, whereas a retry after silence only sends the request again.
 */
#include "game/online/online_rooms_search.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/sys/dialogs.h"
#include "engine/net/json_reader.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/room_replies.h"
#include "game/online/room_requests.h"
#include "game/online/room_screens.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

constexpr const char* kLog = "rooms";
constexpr double kFrameHalfWidth = 260;
constexpr double kFrameHeight = 760;

}  // namespace

OnlineRooms_search_controller* OnlineRooms_searchController(Game& game) {
  return game.world().find<OnlineRooms_search_controller>().get();
}

void OnlineRooms_search_controller::create() {
  OnlineRooms_button_request::create();
  text = "Searching";
  search();
}

void OnlineRooms_search_controller::search() { request = onlineRoom_search(CodeOrName); }

void OnlineRooms_search_controller::async(const AsyncEvent& event) {
  if (event.kind == AsyncKind::Dialog && event.id == request_CodeOrName) {
    request_CodeOrName = kNoRequest;
    // A dialog that was not completed leaves the filter and the listed rooms as they were.
    if (event.status != AsyncStatus::Completed) return;
    // An empty answer is kept as it is and stands for the public rooms, as the heading in draw
    // shows.
    CodeOrName = event.body;
    raise(kSearchAgain);
    return;
  }
  if (event.kind != AsyncKind::Http || request == kNoRequest || event.id != request) return;
  if (event.status != AsyncStatus::Completed) {
    // No answer at all: the list waits and tries again after a growing pause.
    request = kNoRequest;
    // Only a missing answer is handled here; a reply that did arrive, whatever its HTTP status,
    // goes on to the base button below.
    const int frames = retry_.nextFrames();
    logLine(kLog, "room search got no answer, next in " + std::to_string(frames) + " frames");
    setTimer(kRetryTimer, frames);
    return;
  }
  retry_.reset();
  // The signal carries only a number, so the body has to be stored before the base handles the
  // event; listRooms reads it from here.
  lastBody_ = event.body;
  OnlineRooms_button_request::async(event);
}

void OnlineRooms_search_controller::timer(int slot) {
  if (slot == kRetryTimer) search();
}

void OnlineRooms_search_controller::signal(int number) {
  switch (number) {
    case kSucceeded:
      listRooms(lastBody_);
      break;
    case kSearchAgain:
      // A request made during a search is dropped, not queued, so two searches cannot fill the
      // list together.
      if (searching()) return;
      game().world().destroyAll<OnlineRooms_search_match>();
      search();
      break;
    default:
      break;
  }
}

void OnlineRooms_search_controller::listRooms(const std::string& body) {
  const auto rooms = readSearchList(body);
  // A reply that cannot be read as a list is logged, while an empty list is a valid result that
  // makes no entries.
  if (!rooms) {
    logLine(kLog, "room search reply holds no list");
    return;
  }
  int a = 1;
  for (const RoomListing& room : *rooms) {
    // Entries are placed by their centre, so adding half the width puts their left edges at x -
    // 200. Counting from 1 leaves one step free above the first entry.
    auto entry = game().create<OnlineRooms_search_match>(x - 200 + OnlineRooms_search_match::kWidth / 2,
                                                         y + 50 + kEntryStep * a);
    entry->roomID = room.roomID;
    entry->json = room.record.dump();
    ++a;
  }
}

void OnlineRooms_search_controller::askFilter() {
  // One dialog at a time: a second press would overwrite the id, and the first answer would no
  // longer be recognised.
  if (request_CodeOrName != kNoRequest) return;
  request_CodeOrName = game().dialogs().askText("Room Code or Room Name, Empty for public matchs", "");
}

void OnlineRooms_search_controller::draw(Canvas& canvas) {
  canvas.outlineRect(x - kFrameHalfWidth, y - 120, x + kFrameHalfWidth, y + kFrameHeight, 3, colours::white);
  canvas.drawText(x, y - 80, "Matchs", bigText(canvas));
  canvas.drawText(x, y - 30, CodeOrName.empty() ? "Public Matchs" : "Results of: " + CodeOrName, normalText(canvas));
  if (searching()) canvas.drawText(x, y + 10, text, normalText(canvas));
}

void OnlineRooms_search_match::create() {
  setBox(-kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2);
  text = "Join Room";
  // The controller fills in roomID and json only after creation, so reading them has to wait for
  // the next frame.
  setTimer(kReadTimer, 1);
}

void OnlineRooms_search_match::timer(int slot) {
  if (slot != kReadTimer) return;
  const JsonRead read = readJson(json);
  // Text that is not valid JSON gives a null value here, so the entry is still read and stays in
  // the list.
  const RoomListing listing = readRoomListing(roomID, read.value.value_or(nlohmann::json()));
  count = listing.viewerCount;
  name = listing.name;
}

void OnlineRooms_search_match::onPress() { OnlineRooms_goToRoom(game(), room_screens::kLobby, roomID); }

void OnlineRooms_search_match::drawLabel(Canvas& canvas) const {
  const Rect box = boundingBox();
  TextStyle left = normalText(canvas, HAlign::Left, VAlign::Middle);
  left.colour = Colour::rgb(30, 40, 34);
  canvas.drawText(box.x + 12, y, "Room: " + name, left);
  TextStyle right = left;
  right.halign = HAlign::Right;
  canvas.drawText(box.x + box.w - 12, y, std::to_string(count), right);
}

void OnlineRooms_search_filter::create() {
  OnlineRooms_button_request::create();
  text = "By Code";
}

bool OnlineRooms_search_filter::lockedByState() const {
  const OnlineRooms_search_controller* list = OnlineRooms_searchController(game());
  // Without a controller there is nothing to filter, so the button stays locked; the refresh
  // button follows the same rule.
  return !list || list->searching();
}

void OnlineRooms_search_filter::onPress() {
  if (OnlineRooms_search_controller* list = OnlineRooms_searchController(game())) list->askFilter();
}

void OnlineRooms_search_refresh::create() {
  OnlineRooms_button_request::create();
  text = "Refresh";
}

bool OnlineRooms_search_refresh::lockedByState() const {
  const OnlineRooms_search_controller* list = OnlineRooms_searchController(game());
  return !list || list->searching();
}

void OnlineRooms_search_refresh::step() {
  OnlineRooms_button_request::step();
  // The countdown stands still while a search runs and goes on from the same count afterwards.
  if (locked) return;
  // The count is lowered before the test, so a count of 1 reaches 0 and refreshes in this step.
  if (--count > 0) return;
  count = period;
  if (OnlineRooms_search_controller* list = OnlineRooms_searchController(game())) list->raise(OnlineRooms_search_controller::kSearchAgain);
}

void OnlineRooms_search_refresh::draw(Canvas& canvas) {
  OnlineRooms_button_request::draw(canvas);
  // The division drops the remainder, so less than a full second left is shown as 0s.
  if (!locked) canvas.drawText(x, y - kHeight / 2 - 25, std::to_string(count / Game::kFramesPerSecond) + "s", normalText(canvas));
}

}  // namespace qv::game
