/*
 * Runs real headless games against an embedded server within one test. SetUp starts the server on
 * a manual clock, addClient adds games that log their replies, and requests are then driven by
 * stepping all clients together until a reply is found or the frames run out. The helpers build on
 * one another: replyTo waits for one request, callFunction posts to the server and waits, and
 * startGame chains such calls into a started match.
 */
#include "engine/testing/online_test_support.h"

#include <chrono>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/json_reader.h"
#include "engine/sys/clock.h"

namespace qv::testing {

// Gives the first event with this id, as a pointer into the log and not a copy.
const AsyncEvent* ReplyLog::find(RequestId id) const {
  for (const AsyncEvent& event : events) {
    if (event.id == id) return &event;
  }
  return nullptr;
}

std::vector<const AsyncEvent*> ReplyLog::all(RequestId id) const {
  std::vector<const AsyncEvent*> found;
  for (const AsyncEvent& event : events) {
    if (event.id == id) found.push_back(&event);
  }
  return found;
}

void OnlineTest::SetUp() {
  ASSERT_FALSE(scratch_.path().empty());
  // The clock starts at the present time and then belongs to the fixture, so a restarted server
  // carries on with the same one.
  serverClock_ = std::make_shared<qv::server::ManualClock>(Clock().nowMs());
  startServer();
}

void OnlineTest::restartServer() {
  // The old server is destroyed first, so that two never use the same data folder at once.
  server_.reset();
  startServer();
}

void OnlineTest::startServer() {
  qv::server::Settings settings;
  settings.scoreSecret = "Test+Secret/0123";
  settings.requestsPerSecond = 100000;
  settings.requestBurst = 100000;
  settings.signUpsPerAddressPerHour = 100000;
  qv::server::EmbeddedServer::Options options;
  options.dataDir = scratch_.path() / "server";
  options.settings = settings;
  options.clock = serverClock_;
  // A failed assertion returns from this function only, leaving server_ empty.
  auto started = qv::server::EmbeddedServer::start(options);
  ASSERT_TRUE(started) << started.error();
  server_ = std::move(*started);
}

// The games go first, while the server they talk to still exists.
void OnlineTest::TearDown() {
  clients_.clear();
  server_.reset();
}

// The reference stays valid as more clients are added, because each is held by its own pointer,
// and ends with removeClient or TearDown. The data folder follows from the name, so adding a
// removed client's name again finds the same folder.
TestClient& OnlineTest::addClient(const std::string& name, const std::string& base,
                                  json extraSettings) {
  auto client = std::make_unique<TestClient>();
  client->dataDir = scratch_.path() / ("client-" + name);
  GameOptions options;
  options.headless = true;
  options.pixels = false;
  options.withAudio = false;
  options.withHttp = true;
  options.seed = 1;
  options.dataDir = client->dataDir;
  options.settings = {{"server", base.empty() ? this->base() : base},
                      {"auth_api_key", "test-key"},
                      {"file_key", "test-file-key"}};
  // Merged last, so a test's own settings replace the defaults above.
  options.settings.update(extraSettings);
  client->game = std::make_unique<Game>(options);
  client->log = client->game->create<ReplyLog>(0, 0);
  clients_.push_back(std::move(client));
  return *clients_.back();
}

void OnlineTest::removeClient(TestClient& client) {
  std::erase_if(clients_, [&](const auto& owned) { return owned.get() == &client; });
}

void OnlineTest::signIn(TestClient& client) {
  const AsyncEvent reply = replyTo(client, client.auth().signIn());
  ASSERT_EQ(reply.status, AsyncStatus::Completed);
  ASSERT_FALSE(client.uid().empty());
}

// The condition is tested before each step and once after the last, so one that already holds
// costs no frame and one met in the final frame still counts.
bool OnlineTest::stepUntil(const std::function<bool()>& done) {
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    if (done()) return true;
    stepFrames(1);
  }
  return done();
}

// All clients advance together, since one may be waiting for what another does. The pause gives
// replies real time to arrive; without it the headless frames would be used up almost at once.
void OnlineTest::stepFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    for (auto& client : clients_) client->game->step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

AsyncEvent OnlineTest::replyTo(TestClient& client, RequestId id) {
  if (stepUntil([&] { return client.log->find(id) != nullptr; })) return *client.log->find(id);
  ADD_FAILURE() << "no reply to request " << id;
  AsyncEvent none;
  none.status = AsyncStatus::Cancelled;
  none.type = "timeout";
  return none;
}

// The body is taken by value, so adding the token leaves the caller's object alone. The client
// should have signed in before.
AsyncEvent OnlineTest::callFunction(TestClient& client, const std::string& name, json body) {
  body["token"] = client.auth().idToken();
  HttpRequest request;
  request.method = "POST";
  request.url = base() + "/functions/" + name;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body.dump();
  return replyTo(client, client.game->http().request(std::move(request)));
}

// Needs at least one player; the first is the dealer, who creates the room and starts the match.
// The others must confirm between the start request and the start itself.
std::string OnlineTest::startGame(const std::vector<TestClient*>& players, std::string* gamesUrl) {
  TestClient& dealer = *players.front();
  const json created =
      readJson(callFunction(dealer, "onlineRoom_create",
                            {{"name", "test"},
                             {"private_", 0},
                             {"matchInitData", {{"rules", 0}, {"maxPlayers", 4}}}})
                   .body)
          .value.value_or(json());
  // value() throws on anything but an object, and a reply that could not be read is null here,
  // hence the check.
  const std::string room = created.is_object() ? created.value("roomID", "") : "";
  json order = json::array();
  for (TestClient* player : players) {
    callFunction(*player, "onlineRoom_viewer", {{"roomID", room}});
    order.push_back(player->uid());
  }
  callFunction(dealer, "onlineRoom_startRequest", {{"roomID", room}, {"playerList", order}});
  // Starts at 1 because the dealer, at index 0, made the request and does not confirm it.
  for (std::size_t i = 1; i < players.size(); ++i) {
    callFunction(*players[i], "onlineRoom_confirmation", {{"roomID", room}, {"confirmation", 1}});
  }
  const json first = {{"order", order},
                      {"playerTurn", dealer.uid()},
                      {"timestamp", DatabaseClient::serverTimestamp()},
                      {"data", {{"lastMove", {{"player_uid", dealer.uid()}}}}}};
  const AsyncEvent started =
      callFunction(dealer, "onlineRoom_start", {{"roomID", room}, {"initData", first}});
  EXPECT_EQ(started.httpStatus, 200) << started.body;
  // The game's address is read by asking for the room again after the start; if the key is absent,
  // it stays empty and the check below fails.
  const json polled =
      readJson(callFunction(dealer, "onlineRoom_viewer", {{"roomID", room}}).body)
          .value.value_or(json());
  *gamesUrl =
      polled.is_object() ? polled.value("onlineRoom", json::object()).value("game_url", "") : "";
  EXPECT_FALSE(gamesUrl->empty()) << polled.dump();
  return room;
}

}  // namespace qv::testing
