#pragma once
// Players of the score service in online tests: a signed-in client with a profile and a
// country, its clock on the server's, and the points controller of the run.

#include <mutex>
#include <string>
#include <vector>

#include "engine/io/protected_file.h"
#include "engine/sys/clock.h"
#include "engine/testing/online_test_support.h"
#include "engine/testing/test_http_server.h"
#include "game/i18n/translator.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/ranking/day_check.h"
#include "game/ranking/leaderboard.h"
#include "game/ranking/online_points_controller.h"
#include "game/ui/popup_ok.h"

namespace qv::game::testing {

using nlohmann::json;
using qv::testing::TestClient;

constexpr const char* kFileKey = "test-file-key";
constexpr const char* kSecret = "Test+Secret/0123";

class PointsTest : public qv::testing::OnlineTest {
 protected:
  // A player whose profile and country files exist, signed in, with its controller made.
  // Unless `rewardDue`, today's day check is already done, so no daily reward delivers points.
  TestClient& player(const std::string& name, const std::string& nickname, const std::string& country,
                     json settings = json::object(), bool rewardDue = false) {
    settings["score_secret"] = kSecret;
    TestClient& client = addClient(name, "", settings);
    client.game->clock().set(serverNowMs());
    writeFile(client, OnlinePoints_controller::kProfileFile, "nickname", nickname);
    writeFile(client, OnlinePoints_controller::kGeoFile, "country", country);
    if (!rewardDue) {
      writeNumber(client, OnlinePoints_controller::kLastDayFile, "day", dayOfYearUtc(serverNowMs()));
    }
    OnlineRooms_TokenListener_ensure(*client.game);
    signIn(client);
    client.game->create<OnlinePoints_controller>(0, 0);
    return client;
  }

  static void writeFile(TestClient& client, const char* name, const std::string& key, const std::string& text) {
    KeyValueMap map;
    map.set(key, text);
    ASSERT_TRUE(saveProtected(client.game->files(), name, map, kFileKey));
  }
  static void writeNumber(TestClient& client, const std::string& name, const std::string& key, double value) {
    KeyValueMap map;
    map.set(key, value);
    ASSERT_TRUE(saveProtected(client.game->files(), name, map, kFileKey));
  }
  // The number under `key` of a protected file; nullopt when the file is missing.
  static std::optional<double> numberIn(TestClient& client, const std::string& name, const std::string& key) {
    auto map = loadProtected(client.game->files(), name, kFileKey);
    if (!map) return std::nullopt;
    return map->number(key);
  }

  static OnlinePoints_controller& controllerOf(TestClient& client) {
    return *client.game->world().find<OnlinePoints_controller>();
  }

  void awaitLogin(TestClient& client) {
    ASSERT_TRUE(stepUntil([&] { return controllerOf(client).userId != OnlinePoints_controller::kNoUser; }));
  }

  // Calls a free function of the ranking subsystem with the client's game current.
  template <class F>
  static void as(TestClient& client, F&& f) {
    Game::Scope scope(*client.game);
    f();
  }

  static std::string tr(TestClient& client, const char* key) {
    Game::Scope scope(*client.game);
    return Trans(key);
  }

  // The text of the pop-up titled `title`, or nullopt when none is open.
  static std::optional<std::string> popupText(TestClient& client, const std::string& title) {
    std::optional<std::string> text;
    client.game->world().each<Popup_ok>([&](Popup_ok& p) {
      if (p.title == title) text = p.text;
    });
    return text;
  }

  // The own row of the open leaderboard, or nullopt.
  static std::optional<LeaderboardRow> ownRow(TestClient& client) {
    auto board = client.game->world().find<Leaderboard>();
    if (!board) return std::nullopt;
    for (const auto& item : board->rows()) {
      if (const auto* row = std::get_if<LeaderboardRow>(&item); row && row->own) return *row;
    }
    return std::nullopt;
  }
};

// A score service that answers as the test scripts it: the first `refusedLogins` logins with
// HTTP 503, the others with user 5, every delivery with the next code of `codes` (1 once they
// run out), every ranking with no rows.
class ScriptedScores {
 public:
  explicit ScriptedScores(std::vector<int> codes = {}, int refusedLogins = 0)
      : codes_(std::move(codes)), refusedLogins_(refusedLogins) {}

  int logins() {
    std::lock_guard lock(mutex_);
    return logins_;
  }
  std::string url() const { return server_.url(""); }
  std::vector<long long> delivered() {
    std::lock_guard lock(mutex_);
    return delivered_;
  }

 private:
  void answer(const qv::testing::ReceivedRequest& request, qv::testing::TestConnection& connection) {
    const json body = json::parse(request.body, nullptr, false);
    const std::string& target = request.target;
    if (target.ends_with("/userLogin")) {
      bool refuse = false;
      {
        std::lock_guard lock(mutex_);
        refuse = logins_++ < refusedLogins_;
      }
      if (refuse) {
        connection.sendReply(503, R"({"error":"down"})");
        return;
      }
      connection.sendReply(200, R"({"userId":5,"userCity":"ES","userName":"scripted"})");
      return;
    }
    if (target.ends_with("/addScore")) {
      int code = 1;
      {
        std::lock_guard lock(mutex_);
        delivered_.push_back(body.is_object() ? body.value("points", 0LL) : -1);
        if (next_ < codes_.size()) code = codes_[next_++];
      }
      connection.sendReply(200, json{{"status", {{"code", code}}}}.dump());
      return;
    }
    connection.sendReply(200, R"({"status":{"code":1},"ratingDatas":[]})");
  }

  std::mutex mutex_;
  std::vector<int> codes_;
  std::size_t next_ = 0;
  std::vector<long long> delivered_;
  int refusedLogins_ = 0;
  int logins_ = 0;
  qv::testing::TestHttpServer server_{
      [this](const qv::testing::ReceivedRequest& r, qv::testing::TestConnection& c) { answer(r, c); }};
};

}  // namespace qv::game::testing
