/*
 * Runs the player's dealings with the score service: login, delivery of points, rankings and the
 * daily reward check. A timer waits until the login's needs are met, send() signs and posts each
 * score call, and async() leads each reply to its handler by address and request id. The first
 * successful login asks for the server time, which drives the daily reward. Points that cannot be
 * delivered go to a protected file and join the next delivery; a delivery that succeeds asks for
 * the weekly ranking. The free functions at the end reach the controller through the current game.
 */
#include "game/ranking/online_points_controller.h"

#include <algorithm>
#include <random>

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "engine/net/http_client.h"
#include "engine/net/score_hash.h"
#include "engine/net/service_address.h"
#include "engine/sys/clock.h"
#include "game/i18n/translator.h"
#include "game/online/firebase_functions_call.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/ranking/daily_reward.h"
#include "game/ranking/day_check.h"
#include "game/ranking/leaderboard_selection.h"
#include "game/ranking/pending_points.h"
#include "game/ranking/place_file.h"
#include "game/ranking/score_bodies.h"
#include "game/ranking/score_replies.h"
#include "game/ranking/score_uuid.h"
#include "game/ui/popup_ok.h"

namespace qv::game {
namespace {

constexpr const char* kLog = "points";
constexpr const char* kServerTimeFunction = "server_timestamp";

// Null when no game is running or its world holds no controller, so callers must test the result.
OnlinePoints_controller* theController() {
  Game* game = Game::currentOrNull();
  if (!game) return nullptr;
  return game->world().find<OnlinePoints_controller>().get();
}

std::string scoreBase(const Game& game) { return serviceBase(game.settings(), "scores_url", ""); }

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A reply that never came (refused connection, time-out) counts as a transport failure: the
// HTTP status 0 takes every call's failure path.
int httpStatusOf(const AsyncEvent& reply) {
  return reply.status == AsyncStatus::Completed ? reply.httpStatus : 0;
}

// Keeps only the top-level numbers and strings; booleans, nulls, arrays and nested objects are
// left out. Numbers are stored as double. The result becomes the login file that create() reads at
// the next start.
KeyValueMap scalarsOf(const nlohmann::json& reply) {
  KeyValueMap map;
  for (const auto& [key, value] : reply.items()) {
    if (value.is_number()) map.set(key, value.get<double>());
    if (value.is_string()) map.set(key, value.get<std::string>());
  }
  return map;
}

int framesOf(std::chrono::milliseconds wait) {
  // Multiplying before dividing keeps the part below a second: at 60 frames per second, 1500 ms
  // would give 90 frames. What is left of a frame is cut off.
  return static_cast<int>(wait.count() * Game::kFramesPerSecond / 1000);
}

}  // namespace

std::string OnlinePoints_controller::fileKey() const { return game().setting("file_key"); }

void OnlinePoints_controller::create() {
  persistent = true;
  appId = kScoreAppId;
  range_top = kLeaderboardTopRows;
  range_center = kLeaderboardAroundOwn;
  // A login saved by an earlier run lets addScore() send points before this run's login is
  // answered. Without a readable file holding a userId, both fields stay as they were.
  if (auto login = loadProtected(game().files(), kLoginFile, fileKey()); login && login->has("userId")) {
    userId = static_cast<std::int64_t>(login->number("userId", kNoUser));
    userCity = login->text("userCity");
  }
  setTimer(kLoginTimer, 1);
}

// Login needs the country and profile files, a signed-in uid and the online rooms token, which
// send() adds to every score call. These can appear at different times, so timer() asks again
// until all are there.
bool OnlinePoints_controller::prerequisitesMet() {
  Game& g = game();
  if (!g.options().withHttp) return false;
  if (!g.files().exists(kGeoFile) || !g.files().exists(kProfileFile)) return false;
  return !g.service<AuthClient>().userId().empty() && !OnlineRooms_token().empty();
}

void OnlinePoints_controller::timer(int slot) {
  if (slot != kLoginTimer) return;
  if (!prerequisitesMet()) {
    setTimer(kLoginTimer, kWaitFrames);
    return;
  }
  Game& g = game();
  const auto profile = loadProtected(g.files(), kProfileFile, fileKey());
  const auto geo = loadProtected(g.files(), kGeoFile, fileKey());
  // The files can exist and still fail to load, which prerequisitesMet() does not notice; login
  // then waits as if they were absent.
  if (!profile || !geo) {
    logLine(kLog, "the profile or country file does not read back: login waits for them");
    setTimer(kLoginTimer, kWaitFrames);
    return;
  }
  logIn(profile->text("nickname"), geo->text("country"), g.service<AuthClient>().userId());
}

// Returns kNoRequest when no service address is set. No reply will follow in that case, so the
// caller must itself retry, keep the points or give up.
RequestId OnlinePoints_controller::send(ScoreCall call, const nlohmann::json& fields) {
  Game& g = game();
  const std::string base = scoreBase(g);
  if (base.empty()) {
    logLine(kLog, "no score service address is set: the call is not sent");
    return kNoRequest;
  }
  const std::string uuid = Leaderboard_getUuid();
  // The hash is worked out from this very uuid, so the two must travel together; each call gets a
  // new pair.
  const ScoreSignature signature{uuid, Leaderboard_getHash(uuid)};
  return g.http().request(scoreRequest(base, call, fields, signature, OnlineRooms_token()));
}

void OnlinePoints_controller::logIn(const std::string& nickname, const std::string& country,
                                    const std::string& uid) {
  // The uid is kept before the service answers, because rankings find the player's own row by it
  // and may arrive while the login is still open.
  myUid = uid;
  myNickname = nickname;
  // A second login overwrites the stored id, so async() ignores a late reply to the first.
  loginRequest_ = send(ScoreCall::UserLogin, scoreLoginBody(uid, country, nickname));
  if (loginRequest_ == kNoRequest) retryLoginLater();
}

void OnlinePoints_controller::retryLoginLater() {
  loginRequest_ = kNoRequest;
  // With the service down, sending again at once would be a tight loop.
  setTimer(kLoginTimer, framesOf(loginPause_));
  // The pause doubles after the timer is set, so the first failure waits kFirstLoginPause, the
  // second twice that, and so on up to kLongestLoginPause. The retry goes through timer(), which
  // reads the profile and country files again.
  loginPause_ = std::min(loginPause_ * 2, kLongestLoginPause);
}

// The end of the address tells which call was answered, and the id tells whether this controller
// is still waiting for it. Replies with an unknown id are ignored.
void OnlinePoints_controller::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Http || event.status == AsyncStatus::Cancelled) return;
  if (endsWith(event.url, std::string("/") + kServerTimeFunction)) {
    if (event.id == timeRequest_) onServerTime(event);
    return;
  }
  if (endsWith(event.url, scoreCallPath(ScoreCall::UserLogin))) {
    if (event.id == loginRequest_) onLogin(event);
    return;
  }
  if (endsWith(event.url, scoreCallPath(ScoreCall::AddScore))) {
    // extract() removes the entry as it finds it, so a reply is handled once, and it hands over
    // the body that was sent.
    if (auto sent = map_request_addScore.extract(event.id)) onDelivery(event, sent.mapped());
    return;
  }
  if (endsWith(event.url, scoreCallPath(ScoreCall::GetTopScore))) {
    if (auto sent = map_request_getTopScore.extract(event.id)) onRanking(event, sent.mapped());
  }
}

void OnlinePoints_controller::onLogin(const AsyncEvent& reply) {
  loginRequest_ = kNoRequest;
  const auto login = readScoreLogin(httpStatusOf(reply), reply.body);
  if (!login) {
    logLine(kLog, "login refused (HTTP " + std::to_string(reply.httpStatus) + "): trying again");
    retryLoginLater();
    return;
  }
  // A success ends the series of growing pauses, so a later failure starts again from the shortest
  // one.
  loginPause_ = kFirstLoginPause;
  // A failed write does not undo the login: userId and userCity are still set below and serve for
  // this run.
  if (!saveProtected(game().files(), kLoginFile, scalarsOf(login->reply), fileKey())) {
    logLine(kLog, "the login file could not be written");
  }
  userId = login->userId;
  userCity = login->userCity;
  // Later logins skip this, so the daily check is not started again by them.
  if (first_login) {
    first_login = false;
    askServerTime();
  }
}

void OnlinePoints_controller::askServerTime() {
  timeRequest_ = Firebase_Functions_callNamed(kServerTimeFunction, nlohmann::json::object());
}

void OnlinePoints_controller::onServerTime(const AsyncEvent& reply) {
  timeRequest_ = kNoRequest;
  const auto timestamp = readServerTimestamp(httpStatusOf(reply), reply.body);
  // Without the server's time the day and streak files stay untouched, and the device's own date
  // is not used in its place.
  if (!timestamp) {
    logLine(kLog, "the server time did not come (HTTP " + std::to_string(reply.httpStatus) + ")");
    showError(Trans("daily_error_title"), Trans("daily_error_text"));
    return;
  }
  Game& g = game();
  const int today = dayOfYearUtc(*timestamp);
  std::optional<int> stored;
  // With no readable day file, stored stays empty and checkDay() gets no earlier day to compare
  // with.
  if (auto last = loadProtected(g.files(), kLastDayFile, fileKey()); last && last->has("day")) {
    stored = static_cast<int>(last->number("day"));
  }
  const DayCheck check = checkDay(stored, today);
  // Both files go, but the day file is written again below with today, so after a broken streak
  // only the streak file stays away.
  if (check.breakStreak) {
    g.files().remove(kLastDayFile);
    g.files().remove(kStreakFile);
  }
  if (check.reward) g.create<DailyReward>(0, 0);
  KeyValueMap day;
  day.set("day", today);
  if (!saveProtected(g.files(), kLastDayFile, day, fileKey())) logLine(kLog, "the day file could not be written");
}

// Empties the store as it reads it, so the same points cannot be picked up twice. From here on the
// caller holds the only copy and must send it or give it back through keepPoints().
std::int64_t OnlinePoints_controller::takePendingPoints() {
  Game& g = game();
  const auto pending = loadProtected(g.files(), kPendingFile, fileKey());
  if (!pending) return 0;
  g.files().remove(kPendingFile);
  return static_cast<std::int64_t>(pending->number("points"));
}

void OnlinePoints_controller::keepPoints(std::int64_t points) {
  Game& g = game();
  std::optional<std::int64_t> waiting;
  // The save below replaces the file, so an amount already waiting must be read first. There can
  // be one when another match kept its points while this delivery was under way.
  if (auto pending = loadProtected(g.files(), kPendingFile, fileKey())) {
    waiting = static_cast<std::int64_t>(pending->number("points"));
  }
  KeyValueMap map;
  map.set("points", static_cast<double>(pointsKept(waiting, points)));
  if (!saveProtected(g.files(), kPendingFile, map, fileKey())) {
    logLine(kLog, std::to_string(points) + " points could not be kept for the next delivery");
  }
}

void OnlinePoints_controller::addScore(std::int64_t points) {
  // Takes the waiting points out of their file before anything else; each way out below either
  // sends the total or stores it again.
  const std::int64_t total = pointsToDeliver(points, takePendingPoints());
  if (userId == kNoUser || !game().options().withHttp) {
    // Never logged in: the service would not know the player. The points wait for a delivery
    // made once it does.
    logLine(kLog, "not logged in yet: " + std::to_string(total) + " points wait");
    keepPoints(total);
    return;
  }
  const nlohmann::json body = addScoreBody(userId, total);
  const RequestId id = send(ScoreCall::AddScore, body);
  if (id == kNoRequest) {
    keepPoints(total);
    return;
  }
  // The body is remembered under the request id because onDelivery() reads from it how many points
  // to keep if the service does not take them.
  map_request_addScore.emplace(id, body);
}

void OnlinePoints_controller::onDelivery(const AsyncEvent& reply, const nlohmann::json& sent) {
  const std::int64_t points = sent.value("points", std::int64_t{0});
  switch (readDeliveryVerdict(httpStatusOf(reply), reply.body)) {
    case DeliveryVerdict::Delivered:
      // The new points may have moved the player, so the weekly ranking is fetched for the open
      // leaderboard's location. Returning here skips the error message that the other two verdicts
      // share.
      getTopScore("WEEK", Leaderboard_location(game()));
      return;
    // Keep stores the points for the next delivery, while Drop lets them go, so that a rejected
    // delivery is not sent again.
    case DeliveryVerdict::Keep:
      logLine(kLog, "delivery not taken now (HTTP " + std::to_string(reply.httpStatus) + "): " +
                        std::to_string(points) + " points wait for the next one");
      keepPoints(points);
      break;
    case DeliveryVerdict::Drop:
      logLine(kLog, "delivery rejected (HTTP " + std::to_string(reply.httpStatus) + "): " +
                        std::to_string(points) + " points dropped");
      break;
  }
  showError(Trans("points_error_title"), Trans("points_error_text"));
}

void OnlinePoints_controller::getTopScore(const std::string& period, const std::string& country) {
  if (!game().options().withHttp) return;
  const nlohmann::json body = topScoreBody(userId, period, country);
  const RequestId id = send(ScoreCall::GetTopScore, body);
  // onRanking() reads the period and country from this body, so several rankings can be under way
  // without being mixed up.
  if (id != kNoRequest) map_request_getTopScore.emplace(id, body);
}

// Each pair of country and period has its own file. The old place is read before the new one
// replaces it: with 40 stored and 37 now, the result is 3, and asking again at 37 gives 0.
std::int64_t OnlinePoints_controller::notePlace(const std::string& country, const std::string& period,
                                                std::int64_t place) {
  Game& g = game();
  const std::string file = placeFileName(country, period);
  std::optional<std::int64_t> stored;
  if (auto last = loadProtected(g.files(), file, fileKey()); last && last->has("value")) {
    stored = static_cast<std::int64_t>(last->number("value"));
  }
  KeyValueMap map;
  map.set("value", static_cast<double>(place));
  if (!saveProtected(g.files(), file, map, fileKey())) logLine(kLog, "the place file could not be written");
  return placeChange(stored, place);
}

void OnlinePoints_controller::onRanking(const AsyncEvent& reply, const nlohmann::json& sent) {
  Game& g = game();
  const auto ranking = readScoreRanking(httpStatusOf(reply), reply.body);
  if (!ranking) {
    logLine(kLog, "ranking failed (HTTP " + std::to_string(reply.httpStatus) + ")");
    // The leaderboards are closed first, so the error message does not come up over a list that
    // failed to load.
    Leaderboard_closeAll(g);
    showError(Trans("points_error_title"), Trans("leaderboard_error_text"));
    return;
  }
  if (ranking->refusedRows > 0) {
    logLine(kLog, std::to_string(ranking->refusedRows) + " ranking rows without a place left out");
  }
  const std::string period = sent.value("type", std::string("WEEK"));
  const std::string country = sent.value("userCity", std::string());
  std::int64_t change = 0;
  // Only a reply that holds the player's row updates the stored place; otherwise the next
  // comparison still uses the older one.
  if (const auto place = ownPlace(ranking->rows, myUid)) change = notePlace(country, period, *place);
  Leaderboard_showRows(g, selectLeaderboardRows(ranking->rows, myUid, change), period, country);
}

void OnlinePoints_controller::showError(const std::string& title, const std::string& text) {
  auto popup = game().create<Popup_ok>(0, 0);
  popup->H = kErrorHeight;
  popup->title = title;
  popup->text = text;
  // Replies come at their own time, so the message has to outlast a change of screen.
  popup->persistent = true;
}

void Leaderboard_getTopScore(const std::string& period, const std::string& country) {
  if (auto* c = theController()) c->getTopScore(period, country);
}

void Leaderboard_logIn(const std::string& userName, const std::string& userCity,
                       const std::string& uid, const std::string& /*photoUrl*/) {
  // Takes the same path as the timer's login, so a failure here is also tried again later, then
  // with the nickname and country from the files.
  if (auto* c = theController()) c->logIn(userName, userCity, uid);
}

std::string getCurrentTime() {
  Game* game = Game::currentOrNull();
  return game ? scoreUuidTime(game->clock().nowMs()) : std::string();
}

std::string Leaderboard_getUuid() {
  // Finding a controller proves there is a current game, which the clock call below relies on.
  if (!theController()) return {};
  static thread_local std::random_device entropy;
  // Two 32-bit draws fill the 64-bit seed, one in each half. The random device is opened once per
  // thread and then reused.
  const std::uint64_t seed = (std::uint64_t{entropy()} << 32) ^ entropy();
  return scoreUuid(Game::current().clock().nowMs(), seed);
}

// The hash depends on the uuid and the score_secret setting, so the same uuid gives the same hash
// as long as that setting stays.
std::string Leaderboard_getHash(const std::string& uuid) {
  if (!theController()) return {};
  return scoreHash(uuid, Game::current().setting("score_secret"));
}

}  // namespace qv::game
