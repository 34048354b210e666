/*
 * Keeps a copy of one room in step with the service by polling. A reply passes through async() and
 * handleReply(), which arms the next poll and raises kRecordReceived; onRecordReceived() then
 * applies the record, and the changes it finds come back as further signals. Their reactions place
 * and mark the portraits and swap the controls, and the status reactions lead from waiting through
 * the confirmations to the admin's start and the game screen. `record_` is filled only while its
 * signal is raised, so a reaction that needs it must read it then.
 */
#include "game/online/online_rooms_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/core/game.h"
#include "engine/sys/dialogs.h"
#include "engine/sys/random.h"
#include "game/online/lobby_rules.h"
#include "game/online/online_rooms_chat.h"
#include "game/online/online_rooms_controls.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/room_replies.h"
#include "game/online/room_requests.h"
#include "game/online/room_screens.h"
#include "game/services/analytics.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

using nlohmann::json;

constexpr const char* kLog = "rooms";

// A status not named here, such as "playing" or the one emptied by startRequestSent(), draws no
// text.
const char* statusLine(const std::string& status) {
  if (status == room_status::kWaiting) return "Status:\nWaiting Admin Request";
  if (status == room_status::kConfirmations) return "Status:\nWaiting Players Confirmation";
  if (status == room_status::kAdminConfirmation) return "Status:\nWaiting Admin Auto-Confirmation";
  return "";
}

// Copies what the lobby rules need out of the portraits, keeping their order.
std::vector<PortraitView> portraitViews(const std::vector<OnlineRooms_viewer*>& portraits) {
  std::vector<PortraitView> views;
  for (const OnlineRooms_viewer* p : portraits) views.push_back({p->uid, p->listed, p->confirmed});
  return views;
}

}  // namespace

void OnlineRooms_controller::create() {
  myUid = game().service<AuthClient>().userId();
  // Must be set before poll(), which sends this id.
  roomID = OnlineRooms_intentRoomID(game());
  poll();
}

void OnlineRooms_controller::poll() {
  // Stops polling for good once the service has reported the room gone.
  if (gone_) return;
  // The poll is this controller's own. Sent for every controller present (two waiting rooms, or
  // a lobby and the waiting room in the frame it hands over), each room would be polled once per
  // controller, and `poll_` would hold the other controller's id, so a poll of its own that got
  // no answer would never be retried.
  Game& g = game();
  poll_ = sendRoomCall(g, room_call::onlineRoom_viewer(roomCallToken(g), roomID));
  if (poll_ != kNoRequest) requests.push_back(poll_);
}

void OnlineRooms_controller::timer(int slot) {
  if (slot == kPollTimer) poll();
}

void OnlineRooms_controller::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Http) return;
  // Replies to requests of other entities arrive here too; only ids noted in `requests` are
  // handled, each of them once.
  const auto it = std::find(requests.begin(), requests.end(), event.id);
  if (it == requests.end()) return;
  requests.erase(it);
  handleReply(event);
}

void OnlineRooms_controller::handleReply(const AsyncEvent& event) {
  // Only the poll is retried. Other calls noted in `requests` may fail without disturbing the poll
  // timer.
  const bool isPoll = event.id == poll_;
  if (isPoll) poll_ = kNoRequest;
  if (event.status != AsyncStatus::Completed) {
    if (isPoll) retryPoll("the room service did not answer");
    return;
  }
  const ViewerReply reply = readViewerReply(event.httpStatus, event.body);
  if (!reply.isPollReply) {
    // A poll answered by something that is not the service (a proxy's error page) is retried
    // like one that got no answer; other calls' replies carry nothing for the controller.
    if (isPoll) retryPoll(reply.why);
    return;
  }
  // A proper poll reply ends the run of failures. The next poll is counted from this reply, 60
  // frames by default, and is armed even when the reply is not ok, so that polling goes on.
  retry_.reset();
  setTimer(kPollTimer, viewer_delay);
  if (!reply.ok) return;
  // The service may name the room itself; later polls then use that id.
  if (!reply.roomID.empty()) roomID = reply.roomID;
  if (reply.roomGone) {
    // Set before the signal, and the timer armed just above is stopped, so no reaction to the loss
    // can be followed by another poll.
    gone_ = true;
    stopTimer(kPollTimer);
    raise(room_signal::kRoomGone);
    return;
  }
  // A reply without a record leaves null here. The signal is raised all the same, and
  // onRecordReceived() passes over anything that is not an object.
  record_ = reply.record.value_or(json());
  raise(room_signal::kRecordReceived);
  record_ = json();
}

void OnlineRooms_controller::retryPoll(const std::string& why) {
  // Each failure in a row takes the next pause from `retry_`, until a poll reply resets it.
  const int frames = retry_.nextFrames();
  logLine(kLog, "room " + roomID + ": poll failed (" + why + "), next in " + std::to_string(frames) + " frames");
  setTimer(kPollTimer, frames);
}

void OnlineRooms_controller::step() { toggleListedOnPress(); }

void OnlineRooms_controller::toggleListedOnPress() {
  const Input::Pointer& press = game().input().pointer();
  if (!press.pressed) return;
  const auto start = game().world().find<OnlineRooms_startRequest>();
  for (OnlineRooms_viewer* p : portraits()) {
    // The press area is a square around the portrait's centre: drawn 120 wide, it answers up to 60
    // pixels away in either direction.
    if (std::abs(press.roomX - p->x) > p->drawnWidth() / 2 || std::abs(press.roomY - p->y) > p->drawnWidth() / 2) continue;
    // The rule is told whether a start control is there with no request out, because a request
    // under way has already named its players.
    const ExclusionCase rule{start && start->request == kNoRequest, iAmAdmin(), p->uid == admin, p->listed, status};
    if (mayToggleListed(rule)) p->listed = !p->listed;
    // The first portrait under the press ends the search, whether or not the rule let it change.
    return;
  }
}

void OnlineRooms_controller::signal(int number) {
  switch (number) {
    case room_signal::kRecordReceived: onRecordReceived(); break;
    case room_signal::kAdminChanged: onAdminChanged(); break;
    case room_signal::kStatusChanged: onStatusChanged(); break;
    case room_signal::kNameChanged: onNameChanged(); break;
    case room_signal::kViewerAdded: onViewerAdded(); break;
    case room_signal::kViewerLeft: onViewerLeft(); break;
    case room_signal::kPlayerConfirmed: onPlayerConfirmed(); break;
    case room_signal::kRoomGone: onRoomGone(); break;
    case room_signal::kViewersRefreshed: onViewersRefreshed(); break;
    case room_signal::kPrivacyChanged: onPrivacyChanged(); break;
    default: break;
  }
}

void OnlineRooms_controller::onRecordReceived() {
  // The controller is passed twice: as the state to update and as the receiver of the signals and
  // chat messages.
  if (record_.is_object()) applyRoomRecord(*this, record_, *this);
}

std::vector<OnlineRooms_viewer*> OnlineRooms_controller::portraits() {
  std::vector<OnlineRooms_viewer*> all;
  game().world().each<OnlineRooms_viewer>([&](OnlineRooms_viewer& p) { all.push_back(&p); });
  // Sorted by position, as the order in the world need not match the row. The start request names
  // its players in this order.
  std::stable_sort(all.begin(), all.end(), [](const auto* a, const auto* b) { return a->x < b->x; });
  return all;
}

OnlineRooms_viewer* OnlineRooms_controller::portraitOf(const std::string& uid) {
  for (OnlineRooms_viewer* p : portraits()) {
    if (p->uid == uid) return p;
  }
  return nullptr;
}

// Clears the controls that depend on status or role, whichever of them exist. The exit button and
// the chat are not among them and stay.
void OnlineRooms_controller::removeRoomControls(Game& game) {
  World& world = game.world();
  world.destroyAll<OnlineRooms_confirmation_accept>();
  world.destroyAll<OnlineRooms_confirmation_refuse>();
  world.destroyAll<OnlineRooms_startRequest>();
  world.destroyAll<OnlineRooms_remove>();
  world.destroyAll<OnlineRooms_private>();
}

void OnlineRooms_controller::markAdminPortrait() {
  for (OnlineRooms_viewer* p : portraits()) p->admin = p->uid == admin;
}

void OnlineRooms_controller::onAdminChanged() {
  // Removed first, so that a player who is still admin does not get a second set. The admin
  // controls belong to the waiting status; in any other one a new admin gets none here.
  removeRoomControls(game());
  if (iAmAdmin() && status == room_status::kWaiting) createAdminControls();
  markAdminPortrait();
}

void OnlineRooms_controller::onViewerAdded() {
  // Counted before the new portrait exists, so it goes to the first free place: the first stands
  // at x = 100 and the fourth at 100 + 3 * 170 = 610.
  const double n = static_cast<double>(portraits().size());
  auto portrait = game().create<OnlineRooms_viewer>(kFirstPortraitX + userDistance * n,
                                                    game().roomHeight() - kPortraitLift);
  portrait->uid = var_change;
  portrait->admin = var_change == admin;
  // With no players named yet, a newcomer counts as listed; once some are named, only if it is one
  // of them.
  portrait->listed = confirmed.empty() || confirmed.contains(var_change);
}

void OnlineRooms_controller::onViewerLeft() {
  OnlineRooms_viewer* gone = portraitOf(var_change);
  if (!gone) return;
  const double from = gone->x;
  gone->destroy();
  for (OnlineRooms_viewer* p : portraits()) {
    // Closes the gap, which onViewerAdded() relies on when it places by count. With portraits at
    // 100, 270 and 440, the middle one leaving moves the last to 270.
    if (p->x > from) p->x -= userDistance;
  }
}

void OnlineRooms_controller::onPlayerConfirmed() {
  if (OnlineRooms_viewer* p = portraitOf(var_change)) p->confirmed = true;
}

void OnlineRooms_controller::onRoomGone() {
  game().dialogs().showMessage("Room Not Exists");
  game().gotoScreen(menuScreen());
}

void OnlineRooms_controller::onViewersRefreshed() {
  // The newest time among viewers that have a portrait becomes the common reference for all
  // portraits: times 5, 9 and 7 give 9. Entries that are not numbers are skipped, and with no
  // usable time the reference is emptied.
  std::optional<std::int64_t> newest;
  for (const auto& [uid, time] : viewers.items()) {
    if (!time.is_number()) continue;
    OnlineRooms_viewer* p = portraitOf(uid);
    if (!p) continue;
    p->timestamp = time.get<std::int64_t>();
    newest = std::max(newest.value_or(*p->timestamp), *p->timestamp);
  }
  for (OnlineRooms_viewer* p : portraits()) p->timestamp_ref = newest;
}

void OnlineRooms_controller::onStatusChanged() {
  if (status == room_status::kWaiting) onWaiting();
  else if (status == room_status::kConfirmations) onConfirmations();
  else if (status == room_status::kAdminConfirmation) onAdminConfirmation();
  else if (status == room_status::kPlaying) onPlaying();
}

void OnlineRooms_controller::onWaiting() {
  removeRoomControls(game());
  // Also reached when a start was refused, so the confirmations of that attempt are wiped.
  for (OnlineRooms_viewer* p : portraits()) p->confirmed = false;
  if (iAmAdmin()) createAdminControls();
}

void OnlineRooms_controller::onConfirmations() {
  game().world().destroyAll<OnlineRooms_startRequest>();
  // The players asked to confirm are the keys of the record's "confirmed" object. Without such an
  // object nobody is listed.
  const json* named = record_.is_object() && record_.contains("confirmed") && record_["confirmed"].is_object()
                          ? &record_["confirmed"]
                          : nullptr;
  for (OnlineRooms_viewer* p : portraits()) {
    p->listed = named && named->contains(p->uid);
    // The admin is never offered an accept control, so it counts as confirmed from the start.
    p->confirmed = p->admin;
  }
  // Comes after the loop, because it reads `listed` on the player's own portrait.
  createConfirmationControls();
}

void OnlineRooms_controller::onAdminConfirmation() {
  // The service is here only once every named player has accepted. A poll that skipped
  // "confirmations" saw no confirmation change, so the named players are taken from the record.
  for (OnlineRooms_viewer* p : portraits()) {
    // Both marks must be in place before startGame(), which picks the players from the portraits.
    p->listed = confirmed.contains(p->uid);
    p->confirmed = p->listed;
  }
  if (iAmAdmin()) startGame();
  World& world = game().world();
  world.destroyAll<OnlineRooms_confirmation_accept>();
  world.destroyAll<OnlineRooms_confirmation_refuse>();
  world.destroyAll<OnlineRooms_startRequest>();
}

void OnlineRooms_controller::onPlaying() { OnlineRooms_goToRoom(game(), gameScreen(), roomID, game_url); }

void OnlineRooms_controller::startGame() {
  const std::vector<OnlineRooms_viewer*> all = portraits();
  std::vector<std::string> order = confirmedPlayers(portraitViews(all));
  // The shuffled order goes into the first document, so the portrait order does not decide it.
  game().random().shuffle(order);
  const json document = plainFirstDocument(order);
  CrashLog_write(document.dump());
  const auto unlisted = static_cast<std::size_t>(
      std::count_if(all.begin(), all.end(), [](const OnlineRooms_viewer* p) { return !p->listed; }));
  // Compares the seats with the viewers known from the record and the portraits left out: three
  // players seated out of four viewers, one of them unlisted, are passed as 3, 4 and 1.
  if (firstDocumentSeatsEveryone(order.size(), viewers.size(), unlisted)) {
    onlineRoom_start(document);
    return;
  }
  game().dialogs().showMessage("Init Room Error, try again");
  // Sends the same call as the refuse button, in place of a start with a document that failed the
  // check.
  onlineRoom_confirmation(false);
}

void OnlineRooms_controller::createAdminControls() {
  Game& g = game();
  OnlineRooms_placeControl<OnlineRooms_remove>(g, 40, 380);
  OnlineRooms_placeControl<OnlineRooms_private>(g, 270, 380);
  OnlineRooms_placeControl<OnlineRooms_startRequest>(g, 280, 300);
}

void OnlineRooms_controller::createConfirmationControls() {
  Game& g = game();
  if (iAmAdmin()) {
    // The admin can only call the start off. This lone button is centred at x = 355, midway across
    // the pair the other players get.
    OnlineRooms_placeControl<OnlineRooms_confirmation_refuse>(g, 280, 320);
    return;
  }
  const OnlineRooms_viewer* mine = portraitOf(myUid);
  // A player left out of the match has nothing to confirm and gets no controls.
  if (!mine || !mine->listed) return;
  OnlineRooms_placeControl<OnlineRooms_confirmation_accept>(g, 360, 320);
  OnlineRooms_placeControl<OnlineRooms_confirmation_refuse>(g, 200, 320);
}

const char* OnlineRooms_controller::gameScreen() const { return room_screens::kGame; }
const char* OnlineRooms_controller::menuScreen() const { return room_screens::kMenu; }

void OnlineRooms_controller::roomChat(const json& messages) {
  // Replaces the whole list in each chat box; nothing is appended.
  game().world().each<OnlineRooms_Chat>([&](OnlineRooms_Chat& chat) { chat.list_msg = messages; });
}

void OnlineRooms_controller::draw(Canvas& canvas) {
  const TextStyle left = normalText(canvas, HAlign::Left, VAlign::Top);
  canvas.drawText(40, 80, "Room ID: " + roomID, left);
  canvas.drawText(40, 110, "Room Name: " + name, left);
  canvas.drawText(40, 140, private_ ? "private" : "public", left);
  TextStyle blue = normalText(canvas);
  blue.colour = Colour::rgb(90, 160, 255);
  canvas.drawText(310, 190, statusLine(status), blue);
}

}  // namespace qv::game
