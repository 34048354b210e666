// Players on the Online screen against one embedded server (or a scripted room service), each
// its own game with its own data folder, profile and signed-in player, stepped in turn and
// driven by taps and typing.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "engine/net/json_reader.h"
#include "engine/testing/online_test_support.h"
#include "engine/testing/test_http_server.h"
#include "engine/testing/test_tcp_relay.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/online/dominoes_online_create.h"
#include "game/online/dominoes_online_create_popup_players.h"
#include "game/online/dominoes_online_match_holder.h"
#include "game/online/dominoes_online_refresh.h"
#include "game/online/dominoes_online_search.h"
#include "game/online/dominoes_online_search_controller.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/screens/client_screens.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/keyboard.h"
#include "game/ui/popup_ok.h"
#include "game/ui/popup_text_box_code.h"
#include "game/ui/popup_wait.h"
#include "game/ui/scroll.h"
#include "game/ui/screen_names.h"
#include "tests/room_player_test.h"

namespace qv::game {
namespace {

using nlohmann::json;
using qv::testing::TestClient;

// What the lobby screen saw of the room intent it was entered with.
class LobbyArrival : public qv::Entity {
 public:
  std::string roomID;
  void create() override { roomID = OnlineRooms_intentRoomID(game()); }
};

// A room service that answers searches only with the replies a test hands it, in order, and
// never answers a create. It notes every call it gets.
class ScriptedRooms {
 public:
  ScriptedRooms()
      : server_([this](const qv::testing::ReceivedRequest& request, qv::testing::TestConnection& connection) {
          serve(request, connection);
        }) {}
  ~ScriptedRooms() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
  }

  std::string url() const { return server_.url(""); }
  void reply(std::string body) {
    {
      std::lock_guard lock(mutex_);
      replies_.push_back(std::move(body));
    }
    changed_.notify_all();
  }
  // The bodies of the calls to `function` so far.
  std::vector<json> calls(const std::string& function) {
    std::lock_guard lock(mutex_);
    std::vector<json> found;
    for (const auto& [name, body] : calls_) {
      if (name == function) found.push_back(body);
    }
    return found;
  }

 private:
  void serve(const qv::testing::ReceivedRequest& request, qv::testing::TestConnection& connection) {
    const std::string function = request.target.substr(request.target.rfind('/') + 1);
    std::unique_lock lock(mutex_);
    calls_.emplace_back(function, readJson(request.body).value.value_or(json()));
    // Held until the test answers, or the test ends; a generous bound keeps a broken test from hanging.
    const bool answered = changed_.wait_for(lock, std::chrono::seconds(30), [&] {
      return stopping_ || (function == "onlineRoom_search" && !replies_.empty());
    });
    if (!answered || stopping_) return;
    const std::string body = replies_.front();
    replies_.pop_front();
    lock.unlock();
    connection.sendReply(200, body, {{"Content-Type", "application/json"}});
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::deque<std::string> replies_;
  std::vector<std::pair<std::string, json>> calls_;
  qv::testing::TestHttpServer server_;
};

class OnlineScreenTest : public RoomPlayerTest {
 protected:
  // The clients go first, so none of them is left with a call to a service that has gone.
  void TearDown() override {
    qv::testing::OnlineTest::TearDown();
    scripted_.reset();
  }
  ScriptedRooms& scriptedRooms() {
    if (!scripted_) scripted_ = std::make_unique<ScriptedRooms>();
    return *scripted_;
  }

  // A signed-in player whose profile names it `name`, on the Online screen with its list made.
  TestClient& player(const std::string& name, json settings = json::object()) {
    TestClient& c = roomClient(name, "", std::move(settings));
    {
      Game& game = *c.game;
      Game::Scope scope(game);
      Art_registerAll(game);
      Translator_init();
      // The lobby has a screen of its own; where it is not built in, one that notes the intent.
      if (!game.hasScreen(screens::kOnlineMatchmaking)) {
        game.addScreen({screens::kOnlineMatchmaking, screens::kDesignWidth, screens::kDesignHeight,
                        [](Game& g) { g.create<LobbyArrival>(0, 0); }});
      }
      KeyValueMap profile;
      profile.set("nickname", name);
      EXPECT_TRUE(saveProtected(game.files(), "myProfile.data", profile, game.setting("file_key")));
    }
    signIn(c);
    c.game->gotoScreen(screens::kOnline);
    EXPECT_TRUE(stepUntil([&] { return list(c) && list(c)->scroll.exists(); }));
    return c;
  }

  static Dominoes_Online_search_controller* list(TestClient& c) {
    return c.game->screen().name == screens::kOnline ? find<Dominoes_Online_search_controller>(c) : nullptr;
  }


  // The room id the lobby was entered with, once the player is there.
  std::string lobbyRoom(TestClient& c) {
    if (!stepUntil([&] { return c.game->screen().name == screens::kOnlineMatchmaking; })) return "";
    const LobbyArrival* arrival = find<LobbyArrival>(c);
    return arrival ? arrival->roomID : OnlineRooms_intentRoomID(*c.game);
  }

  // The create pop-up, opened by a tap on the create button and slid into place.
  Dominoes_Online_create_popup_players* openChoices(TestClient& c) {
    const Dominoes_Online_create* button = find<Dominoes_Online_create>(c);
    tap(c, button->x, button->y);
    Dominoes_Online_create_popup_players* choices = nullptr;
    EXPECT_TRUE(stepUntil([&] {
      choices = find<Dominoes_Online_create_popup_players>(c);
      return choices && std::abs(choices->x - choices->goX) < 1 && std::abs(choices->y - choices->goY) < 1;
    }));
    return choices;
  }

  enum class Choice { Privacy = -1, Rules = 0, Players = 1 };
  void tapChoice(TestClient& c, Dominoes_Online_create_popup_players& choices, Choice choice) {
    tapGui(c, choices.x + Dominoes_Online_create_popup_players::kChoiceStep * static_cast<int>(choice),
           choices.y + Dominoes_Online_create_popup_players::kChoiceY);
    stepFrames(3);
  }
  void confirm(TestClient& c, const Dominoes_Online_create_popup_players& choices) {
    tapGui(c, choices.x + 90, choices.button_y);
  }

  // A room made through the create pop-up: the id the creator's lobby was entered with.
  std::string createRoom(TestClient& c, bool isPrivate, int rulesTaps, int playersTaps) {
    Dominoes_Online_create_popup_players* choices = openChoices(c);
    if (!choices) return "";
    if (isPrivate) tapChoice(c, *choices, Choice::Privacy);
    for (int i = 0; i < rulesTaps; ++i) tapChoice(c, *choices, Choice::Rules);
    for (int i = 0; i < playersTaps; ++i) tapChoice(c, *choices, Choice::Players);
    confirm(c, *choices);
    return lobbyRoom(c);
  }

  static Dominoes_Online_match_holder* listed(TestClient& c, const std::string& roomID) {
    if (!list(c)) return nullptr;
    for (Dominoes_Online_match_holder* entry : list(c)->entries()) {
      if (entry->roomID == roomID) return entry;
    }
    return nullptr;
  }
  static std::vector<std::string> shownRooms(TestClient& c) {
    std::vector<std::string> ids;
    for (const Dominoes_Online_match_holder* entry : list(c)->entries()) ids.push_back(entry->roomID);
    return ids;
  }

  // A tap on the refresh button, and the search it brings forward answered.
  bool refreshed(TestClient& c) {
    if (!stepUntil([&] { return !find<Dominoes_Online_refresh>(c)->locked; })) return false;
    const Dominoes_Online_refresh* refresh = find<Dominoes_Online_refresh>(c);
    tap(c, refresh->x, refresh->y);
    return stepUntil([&] { return list(c)->searching(); }) && stepUntil([&] { return !list(c)->searching(); });
  }

  void tapEntry(TestClient& c, const Dominoes_Online_match_holder& entry) {
    tap(c, entry.x + Dominoes_Online_match_holder::kWidth / 2, entry.y + Dominoes_Online_match_holder::kHeight / 2);
  }

  // The room-code box, opened by the search button and slid into place.
  Popup_textBox_code* openCodeBox(TestClient& c) {
    const Dominoes_Online_search* search = find<Dominoes_Online_search>(c);
    tap(c, search->x, search->y);
    Popup_textBox_code* box = nullptr;
    EXPECT_TRUE(stepUntil([&] {
      box = find<Popup_textBox_code>(c);
      return box && box->keys && std::abs(box->x - box->goX) < 1;
    }));
    return box;
  }
  void typeCode(TestClient& c, const std::string& code) {
    Popup_textBox_code* box = openCodeBox(c);
    ASSERT_NE(box, nullptr);
    c.game->script().text(code);
    stepFrames(3);
    tapGui(c, box->x, box->button_y);
    ASSERT_TRUE(stepUntil([&] { return find<Popup_textBox_code>(c) == nullptr; }));
  }

  // A translated text, as the client shows it.
  static std::string trans(TestClient& c, const char* key) {
    Game::Scope scope(*c.game);
    return Trans(key);
  }
  static std::vector<std::string> description(TestClient& c, const Dominoes_Online_create_popup_players& choices) {
    Game::Scope scope(*c.game);
    return choices.description();
  }

  static std::string roomsReply(const json& list) { return json{{"list", list}}.dump(); }

 private:
  std::unique_ptr<ScriptedRooms> scripted_;
};

TEST_F(OnlineScreenTest, APublicRoomIsFoundInAnotherPlayersListAndEnteredFromIt) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  // Block rules, three players.
  const std::string roomID = createRoom(ann, false, 1, 1);
  ASSERT_EQ(roomID.size(), 5u);

  ASSERT_TRUE(refreshed(bob));
  Dominoes_Online_match_holder* entry = listed(bob, roomID);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "Ann");
  EXPECT_EQ(entry->rules, 1);
  EXPECT_EQ(entry->maxPlayers, 3);
  EXPECT_EQ(entry->fullness(), "1/3");

  tapEntry(bob, *entry);
  EXPECT_EQ(lobbyRoom(bob), roomID);
}

TEST_F(OnlineScreenTest, APrivateRoomIsEnteredOnlyByItsCode) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann, true, 0, 0);
  ASSERT_EQ(roomID.size(), 5u);

  ASSERT_TRUE(refreshed(bob));
  EXPECT_EQ(listed(bob, roomID), nullptr);

  // Typed in lower case: the box keeps it in upper case.
  std::string typed = roomID;
  for (char& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  typeCode(bob, typed);
  EXPECT_EQ(list(bob)->CodeOrName, roomID);
  ASSERT_TRUE(stepUntil([&] { return !list(bob)->searching() && listed(bob, roomID) != nullptr; }));
  EXPECT_EQ(listed(bob, roomID)->maxPlayers, 4);
  tapEntry(bob, *listed(bob, roomID));
  EXPECT_EQ(lobbyRoom(bob), roomID);
}

TEST_F(OnlineScreenTest, ThePlayersChoiceGoesFourThreeTwoFourThreeAndTheDescriptionFollows) {
  TestClient& ann = player("Ann");
  Dominoes_Online_create_popup_players* choices = openChoices(ann);
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(choices->maxPlayers, 4);
  for (const int expected : {3, 2, 4, 3}) {
    tapChoice(ann, *choices, Choice::Players);
    EXPECT_EQ(choices->maxPlayers, expected);
    EXPECT_EQ(description(ann, *choices)[2], "- " + std::to_string(expected) + trans(ann, "players_max"));
  }
  // The other choices went untouched; each goes round on its own.
  EXPECT_EQ(choices->private_, 0);
  EXPECT_EQ(choices->rules, 0);
  for (const int expected : {1, 2, 0}) {
    tapChoice(ann, *choices, Choice::Rules);
    EXPECT_EQ(choices->rules, expected);
  }
  tapChoice(ann, *choices, Choice::Privacy);
  EXPECT_EQ(choices->private_, 1);
  EXPECT_EQ(description(ann, *choices)[0], trans(ann, "online_config_private_description"));
}

TEST_F(OnlineScreenTest, AnEmptyListEmptiesTheShownOneAndAReplyWithoutAListKeepsIt) {
  ScriptedRooms& rooms = scriptedRooms();
  rooms.reply(roomsReply({{"AAAAA", {{"name", "Ann"}, {"viewers", {{"a", 1}}}, {"matchInitData", {{"rules", 2}, {"maxPlayers", 2}}}}},
                          // Made on the plain rooms menu: no match settings.
                          {"BBBBB", {{"name", "Bob"}, {"viewers", {{"b", 1}, {"c", 2}}}, {"matchInitData", json::object()}}}}));
  TestClient& cid = player("Cid", {{"rooms_url", rooms.url()}});
  ASSERT_TRUE(stepUntil([&] { return list(cid)->entries().size() == 2; }));
  EXPECT_EQ(shownRooms(cid), (std::vector<std::string>{"AAAAA", "BBBBB"}));
  EXPECT_EQ(listed(cid, "AAAAA")->fullness(), "1/2");
  EXPECT_EQ(listed(cid, "AAAAA")->rules, 2);
  EXPECT_EQ(listed(cid, "BBBBB")->fullness(), "2/4");
  EXPECT_EQ(listed(cid, "BBBBB")->rules, 0);

  rooms.reply(json{{"status", "ok"}}.dump());
  ASSERT_TRUE(refreshed(cid));
  EXPECT_EQ(shownRooms(cid), (std::vector<std::string>{"AAAAA", "BBBBB"}));

  rooms.reply(roomsReply(json::object()));
  ASSERT_TRUE(refreshed(cid));
  EXPECT_TRUE(list(cid)->entries().empty());
  EXPECT_EQ(cid.game->world().count<Dominoes_Online_match_holder>(), 0);
}

TEST_F(OnlineScreenTest, RefreshDuringASearchDoesNothingAndTheCountResumesAfterIt) {
  ScriptedRooms& rooms = scriptedRooms();
  TestClient& cid = player("Cid", {{"rooms_url", rooms.url()}});
  ASSERT_TRUE(stepUntil([&] { return rooms.calls("onlineRoom_search").size() == 1; }));
  const Dominoes_Online_refresh* refresh = find<Dominoes_Online_refresh>(cid);
  stepFrames(5);
  ASSERT_TRUE(list(cid)->searching());
  EXPECT_TRUE(refresh->locked);
  const int heldAt = refresh->count;
  tap(cid, refresh->x, refresh->y);
  stepFrames(10);
  EXPECT_EQ(refresh->count, heldAt);
  EXPECT_EQ(rooms.calls("onlineRoom_search").size(), 1u);

  rooms.reply(roomsReply(json::object()));
  ASSERT_TRUE(stepUntil([&] { return !list(cid)->searching(); }));
  stepFrames(10);
  EXPECT_LT(refresh->count, heldAt);
  EXPECT_GT(refresh->count, heldAt - 20);
  EXPECT_EQ(rooms.calls("onlineRoom_search").size(), 1u);
}

TEST_F(OnlineScreenTest, ACodeTypedWhileASearchIsOutIsSearchedOnceThatOneIsBack) {
  ScriptedRooms& rooms = scriptedRooms();
  TestClient& cid = player("Cid", {{"rooms_url", rooms.url()}});
  ASSERT_TRUE(stepUntil([&] { return rooms.calls("onlineRoom_search").size() == 1; }));
  // The box opens only while the search button is unlocked: answer the first search, then hold
  // the next one, started by the refresh, while the code is typed.
  rooms.reply(roomsReply(json::object()));
  ASSERT_TRUE(stepUntil([&] { return !list(cid)->searching(); }));
  Popup_textBox_code* box = openCodeBox(cid);
  ASSERT_NE(box, nullptr);
  cid.game->script().text("QV7K2");
  stepFrames(3);
  find<Dominoes_Online_refresh>(cid)->count = 1;
  ASSERT_TRUE(stepUntil([&] { return rooms.calls("onlineRoom_search").size() == 2; }));
  tapGui(cid, box->x, box->button_y);
  ASSERT_TRUE(stepUntil([&] { return find<Popup_textBox_code>(cid) == nullptr; }));
  stepFrames(5);
  EXPECT_EQ(list(cid)->CodeOrName, "QV7K2");
  EXPECT_EQ(rooms.calls("onlineRoom_search").size(), 2u);

  rooms.reply(roomsReply(json::object()));
  ASSERT_TRUE(stepUntil([&] { return rooms.calls("onlineRoom_search").size() == 3; }));
  EXPECT_EQ(rooms.calls("onlineRoom_search").back()["CodeOrName"], "QV7K2");
}

TEST_F(OnlineScreenTest, ACreateWithoutAnAnswerFor15SecondsClosesTheWaitAndSaysToTryAgain) {
  ScriptedRooms& rooms = scriptedRooms();
  TestClient& ann = player("Ann", {{"rooms_url", rooms.url()}});
  Dominoes_Online_create_popup_players* choices = openChoices(ann);
  ASSERT_NE(choices, nullptr);
  confirm(ann, *choices);
  ASSERT_TRUE(stepUntil([&] { return find<Popup_wait>(ann) != nullptr; }));
  ASSERT_TRUE(stepUntil([&] { return rooms.calls("onlineRoom_create").size() == 1; }));
  const json sent = rooms.calls("onlineRoom_create").front();
  EXPECT_EQ(sent["name"], "Ann");
  EXPECT_EQ(sent["matchInitData"], (json{{"rules", 0}, {"maxPlayers", 4}}));

  stepFrames(Dominoes_Online_create::kGiveUpFrames - 60);
  EXPECT_NE(find<Popup_wait>(ann), nullptr);
  ASSERT_TRUE(stepUntil([&] { return find<Popup_wait>(ann) == nullptr; }));
  const Popup_ok* error = find<Popup_ok>(ann);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->title, trans(ann, "Error"));
  EXPECT_EQ(error->text, trans(ann, "Try Create Match Again"));
  EXPECT_FALSE(find<Dominoes_Online_create>(ann)->creating());
  EXPECT_EQ(ann.game->screen().name, screens::kOnline);
}

class OnlineScreenBlipTest : public OnlineScreenTest {
 protected:
  void SetUp() override {
    OnlineScreenTest::SetUp();
    relay_ = std::make_unique<qv::testing::TcpRelay>(serverPort());
  }
  void TearDown() override {
    relay_.reset();
    OnlineScreenTest::TearDown();
  }
  json throughRelay() const { return {{"rooms_url", relay_->url() + "/functions"}}; }

  std::unique_ptr<qv::testing::TcpRelay> relay_;
};

TEST_F(OnlineScreenBlipTest, ASearchThatGotNoAnswerIsSentAgainAndTheListFillsOnceTheServiceIsBack) {
  TestClient& ann = player("Ann");
  const std::string roomID = createRoom(ann, false, 0, 0);
  ASSERT_EQ(roomID.size(), 5u);
  relay_->refuseNew(true);
  relay_->cutAll();
  TestClient& bob = player("Bob", throughRelay());
  ASSERT_TRUE(stepUntil([&] { return relay_->refused() >= 2; }));
  EXPECT_TRUE(list(bob)->entries().empty());
  relay_->refuseNew(false);
  // No tap: the pause runs out and the search goes again by itself.
  ASSERT_TRUE(stepUntil([&] { return listed(bob, roomID) != nullptr; }));
}

TEST_F(OnlineScreenBlipTest, ACreateThatGotNoAnswerIsSentAgainAfterGrowingPausesUntilItGivesUp) {
  TestClient& ann = player("Ann", throughRelay());
  relay_->refuseNew(true);
  relay_->cutAll();
  // The creates that went out and got no answer (the list's searches fail alongside them).
  const auto failedCreates = [&] {
    int failed = 0;
    for (const AsyncEvent& event : ann.log->events) {
      const bool create = event.url.ends_with("onlineRoom_create");
      if (event.kind == AsyncKind::Http && create && event.status != AsyncStatus::Completed) ++failed;
    }
    return failed;
  };
  Dominoes_Online_create_popup_players* choices = openChoices(ann);
  ASSERT_NE(choices, nullptr);
  confirm(ann, *choices);
  ASSERT_TRUE(stepUntil([&] { return failedCreates() >= 1; }));
  // Sent again after 1 s, 2 s, 4 s and 8 s: four more tries at most within the 15 s, never a tight loop.
  stepFrames(Dominoes_Online_create::kGiveUpFrames - 40);
  EXPECT_NE(find<Popup_wait>(ann), nullptr);
  EXPECT_GE(failedCreates(), 3);
  EXPECT_LE(failedCreates(), 5);
  ASSERT_TRUE(stepUntil([&] { return find<Popup_ok>(ann) != nullptr; }));
  EXPECT_EQ(find<Popup_wait>(ann), nullptr);

  // Once the service is back the player creates again and is taken into the room.
  relay_->refuseNew(false);
  find<Popup_ok>(ann)->exit_ = true;
  ASSERT_TRUE(stepUntil([&] { return find<Popup_ok>(ann) == nullptr; }));
  choices = openChoices(ann);
  ASSERT_NE(choices, nullptr);
  confirm(ann, *choices);
  EXPECT_EQ(lobbyRoom(ann).size(), 5u);
}

}  // namespace
}  // namespace qv::game
