// Chat at the table and in the lobby: the panel, its items and buttons, the bubbles, the messages
// of a game node shown at their senders' seats, and where a chosen message is sent.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/testing/online_test_support.h"
#include "engine/testing/scratch_folder.h"
#include "engine/testing/test_http_server.h"
#include "game/match/dominoes_player.h"
#include "game/online/game_chat_bubble.h"
#include "game/online/online_chat_bubbles.h"
#include "game/online/online_chat_button.h"
#include "game/online/online_chat_controller.h"
#include "game/online/online_chat_texts.h"
#include "game/online/online_game_chat.h"
#include "game/online/online_rooms_chat.h"
#include "game/online/online_rooms_controller.h"
#include "game/testing/table_test_support.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game::testing {
namespace {

using nlohmann::json;

// Stands for the online game controller: keeps what the chat sends to the game.
class RecordingGameChat : public Entity, public OnlineGameChat {
 public:
  // Messages in the order they were sent, so a test can check both their text and that nothing
  // went out twice.
  std::vector<std::string> sent;
  void onlineRoom_game_chat(const std::string& msg) override { sent.push_back(msg); }
};

// Kind may be a base class: all<Online_Chat_element> gathers texts and emoji together. It returns
// refs rather than pointers, because the tests go on stepping the game and entities may go
// meanwhile.
template <class Kind>
std::vector<Ref<Kind>> all(Game& game) {
  std::vector<Ref<Kind>> out;
  game.world().each<Kind>([&](Kind& e) { out.push_back(e.template refAs<Kind>()); });
  return out;
}

// One entry of a game node's chat list, in the shape that Online_Chat_showNew() reads.
json message(const char* player, const char* msg) { return {{"player", player}, {"msg", msg}}; }

// A three-seat table: the local player "me", CPU_1 and CPU_2, with the local player to move, so
// the seats stay where they are.
class ChatTable : public ::testing::Test {
 protected:
  ChatTable() {
    table.open(tableMatch(rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})",
                          {tiles({"12", "34", "05", "16", "22", "46", "03"}), tiles({"01", "02", "04", "06", "11", "13", "14"}),
                           tiles({"15", "23", "24", "25", "26", "33", "44"})}));
    table.frames(1);
    // Created in the table's world, where Online_Chat_send() finds it through its OnlineGameChat
    // base.
    gameChat = game().create<RecordingGameChat>(0, 0);
  }

  Game& game() { return table.game(); }
  double guiW() { return game().canvas().guiWidth(); }
  double guiH() { return game().canvas().guiHeight(); }
  // Dereferences the lookup at once, so uid must name a player seated at this table.
  const Dominoes_player& seat(const char* uid) { return *table.controller().seatOf(uid); }

  // Goes the player's way, through a tap on the button, instead of creating the panel directly.
  // The ref is empty if the tap opened nothing.
  Ref<Online_Chat_controller> openPanelByButton() {
    Ref<Online_Chat_button_gui> button = Online_Chat_placeButton();
    table.tap(button->x, button->y);
    return game().world().find<Online_Chat_controller>();
  }

  // Opens the panel and lets it come to rest in the middle.
  Ref<Online_Chat_controller> openSettledPanel() {
    Ref<Online_Chat_controller> panel = openPanelByButton();
    // Long enough for the slide to end and for the 10 grace frames to run out, so an outside press
    // after this would close the panel.
    table.frames(40);
    return panel;
  }

  TableGame table;
  Ref<RecordingGameChat> gameChat;
};

TEST_F(ChatTable, TheGuiButtonStandsByTheRightEdgeAndPulsesBetweenItsScales) {
  Ref<Online_Chat_button_gui> button = Online_Chat_placeButton();
  EXPECT_DOUBLE_EQ(button->x, guiW() - 65);
  EXPECT_DOUBLE_EQ(button->y, guiH() - 410);
  EXPECT_EQ(Online_Chat_placeButton(), button);  // one at a time
  // Both start outside the range 0.35 to 0.4, on the wrong side, so the first sample replaces
  // them.
  double least = 1, most = 0;
  for (int i = 0; i < 42; ++i) {
    table.frames(1);
    least = std::min(least, button->xscale);
    most = std::max(most, button->xscale);
  }
  EXPECT_DOUBLE_EQ(least, 0.35);
  // The peak may fall between two frames, so the test asks only that a sample comes near 0.4 and
  // that none goes past it.
  EXPECT_GT(most, 0.39);
  EXPECT_LE(most, 0.4);
}

TEST_F(ChatTable, AButtonPressOpensOnePanelWithAllItemsLaidOutOnIt) {
  Ref<Online_Chat_controller> panel = openPanelByButton();
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->list_texts.size(), 24u);
  ASSERT_EQ(panel->list_emojis.size(), 14u);
  // While it is open the button does not open a second one.
  Ref<Online_Chat_button_gui> button = Online_Chat_placeButton();
  // The open panel is a pop-up, so the button's step returns before it gets to pressedNow().
  table.tap(button->x, button->y);
  EXPECT_EQ(game().world().count<Online_Chat_controller>(), 1);

  // The first pass runs no further frames and catches the panel on its way in; the second looks
  // after 40 more. The same offsets must hold in both, which shows that the items move with the
  // panel.
  for (int sample = 0; sample < 2; ++sample) {
    SCOPED_TRACE(sample == 0 ? "sliding in" : "at rest");
    table.frames(sample == 0 ? 0 : 40);
    const double top = panel->y - panel->H / 2;
    for (const auto& item : panel->list_texts) {
      const int a = item->index % 4, b = item->index / 4;
      EXPECT_EQ(item->text, Online_Chat_texts()[item->index]);
      // The offsets are written out as numbers, not taken from the controller's constants, so a
      // change of layout there fails here.
      EXPECT_DOUBLE_EQ(item->x, panel->x + 140 * a - 210);
      EXPECT_DOUBLE_EQ(item->y, top + 80 + 80 * b);
    }
    for (const auto& item : panel->list_emojis) {
      const int a = item->index % 7, b = item->index / 7;
      EXPECT_DOUBLE_EQ(item->x, panel->x + 80 * a - 240);
      EXPECT_DOUBLE_EQ(item->y, panel->y + 80 * b + 212);
    }
  }
  EXPECT_NEAR(panel->x, guiW() / 2, 1);
  // Every item lies on the panel's picture.
  const Rect box = panel->panelBox();
  for (const auto& item : panel->list_texts) {
    const Rect r = item->boundingBox();
    EXPECT_GE(r.x, box.x);
    EXPECT_LE(r.x + r.w, box.x + box.w);
    EXPECT_LE(r.y + r.h, box.y + box.h);
  }
}

TEST_F(ChatTable, AnOutsidePressClosesThePanelOnlyAfterItsFirstTenFrames) {
  // Created directly, so no press on a button comes before the ones under test.
  Ref<Online_Chat_controller> panel = game().create<Online_Chat_controller>(0, 0);
  // To the right of where the panel comes to rest, at mid height.
  const double outsideX = guiW() - 20, outsideY = guiH() / 2;
  table.frames(3);
  // This tap falls within the 10 grace frames, so exit_ must stay false although it lands outside
  // the panel.
  table.tap(outsideX, outsideY);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->exit_);
  // Ten more frames on top of those already run take the panel past its grace time, so the same
  // tap now counts.
  table.frames(10);
  table.tap(outsideX, outsideY);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->exit_);
  // exit_ only starts the closing: the panel still exists while it slides out, so its end is
  // awaited for up to 60 frames.
  EXPECT_TRUE(table.stepUntil([&] { return !panel; }, 60));
  // The items are entities of their own; they are gone here because the panel's destroyed()
  // removes them.
  EXPECT_TRUE(all<Online_Chat_element>(game()).empty());
  EXPECT_TRUE(gameChat->sent.empty());
}

TEST_F(ChatTable, TheBackKeyClosesThePanelAndKeepsTheTable) {
  Ref<Online_Chat_controller> panel = openSettledPanel();
  game().script().key(keys::Escape);
  EXPECT_TRUE(table.stepUntil([&] { return !panel; }, 60));
  // The back key must be used up by the panel and not also leave the screen.
  EXPECT_EQ(game().screen().name, screens::kVsCpuGame);
  EXPECT_TRUE(gameChat->sent.empty());
}

TEST_F(ChatTable, APressInsideThePanelButOffTheItemsKeepsItOpen) {
  Ref<Online_Chat_controller> panel = openSettledPanel();
  const Rect box = panel->panelBox();
  // The point is 12 in from the panel's top left corner, while the centre of the nearest item,
  // text 0, is 300 - 210 = 90 across and 80 down. The tap therefore hits the panel and no item.
  table.tap(box.x + 12, box.y + 12);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->exit_);
  EXPECT_TRUE(gameChat->sent.empty());
}

TEST_F(ChatTable, AChosenTextIsSentAndShowsAtOnceAtTheLocalSeat) {
  Ref<Online_Chat_controller> panel = openSettledPanel();
  // Number 5 is column 1 of row 1, so this also checks that a cell sends the text that belongs to
  // it.
  const Ref<Online_Chat_text> move = panel->list_texts[5];
  table.tap(move->x, move->y);
  // The table has no room controller, so what is recorded here is the game's copy of the message.
  EXPECT_EQ(gameChat->sent, (std::vector<std::string>{"Move!!"}));
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->exit_);
  const auto bubbles = all<Game_text>(game());
  ASSERT_EQ(bubbles.size(), 1u);
  // The bubble keeps the whole message, including the "!!" that its font leaves out when drawing.
  EXPECT_EQ(bubbles[0]->text, "Move!!");
  EXPECT_DOUBLE_EQ(bubbles[0]->startX, seat(kLocalId).x);
  EXPECT_DOUBLE_EQ(bubbles[0]->startY, seat(kLocalId).y);
  // The panel slides away and takes its items with it; the choice is sent once.
  EXPECT_TRUE(table.stepUntil([&] { return !panel; }, 60));
  EXPECT_TRUE(all<Online_Chat_element>(game()).empty());
  // Counted again after the slide, since an item that still answered presses on the way out could
  // have sent a second copy.
  EXPECT_EQ(gameChat->sent.size(), 1u);
}

TEST_F(ChatTable, AChosenEmojiIsSentByItsCodeAndShowsItsPicture) {
  Ref<Online_Chat_controller> panel = openSettledPanel();
  // The number makes the whole round trip: index 12 becomes the code "emoji_12", and the sender's
  // own bubble reads frame 12 back from it.
  const Ref<Online_Chat_emoji> fire = panel->list_emojis[12];
  table.tap(fire->x, fire->y);
  EXPECT_EQ(gameChat->sent, (std::vector<std::string>{"emoji_12"}));
  const auto bubbles = all<Game_emoji>(game());
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_EQ(bubbles[0]->frame, 12);
  EXPECT_DOUBLE_EQ(bubbles[0]->startX, seat(kLocalId).x);
  EXPECT_TRUE(all<Game_text>(game()).empty());
}

TEST_F(ChatTable, ATextBubbleFliesUpTheMiddleComesBackAndGoesWithItsFont) {
  // The reference is good only while the bubble lives; after the frames run below, the test goes
  // through ref, which can tell when it has gone.
  Game_text& bubble = *game().create<Game_text>(seat("CPU_1").x, seat("CPU_1").y);
  bubble.text = "I'll Win";
  const Ref<Game_text> ref = bubble.refAs<Game_text>();
  const double startX = bubble.x, startY = bubble.y;
  EXPECT_DOUBLE_EQ(bubble.xscale, 0.15);
  const FontId font = bubble.font();
  ASSERT_NE(font, kNoFont);
  TextStyle style;
  style.font = font;
  // The two widths are equal because the bubble's font has nothing to draw for "!", so "Move!!"
  // measures the same as "Move".
  EXPECT_DOUBLE_EQ(game().canvas().textWidth("Move!!", style), game().canvas().textWidth("Move", style));

  // Its timers started with it, so its 29th step is its last one outwards: 0.9^29 of the way is left.
  table.frames(29);
  // 0.9^29 is about 0.047, so at most 0.05 of the distance may be left; the added 1 allows for a
  // short distance.
  EXPECT_NEAR(ref->x, guiW() / 2, 0.05 * std::abs(guiW() / 2 - startX) + 1);
  EXPECT_NEAR(ref->y, guiH() / 4, 0.05 * std::abs(guiH() / 4 - startY) + 1);
  // The scale goes from 0.15 to 0.5, a gap of 0.35. At the same rate 0.35 * 0.047 = 0.016 of it is
  // left, inside the 0.02 allowed.
  EXPECT_NEAR(ref->xscale, 0.5, 0.02);
  table.frames(60);
  EXPECT_NEAR(ref->x, startX, 2);
  EXPECT_NEAR(ref->y, startY, 2);
  EXPECT_NEAR(ref->xscale, 0.15, 0.01);
  EXPECT_TRUE(table.stepUntil([&] { return !ref; }, 25));
  // The font is looked up by name once the bubble has gone: it must not stay behind in the canvas.
  EXPECT_EQ(game().canvas().findFont("Font_Game_text"), kNoFont);
}

TEST_F(ChatTable, AnEmojiBubbleReturnsToItsLargerStartScale) {
  Ref<Game_emoji> bubble = game().create<Game_emoji>(seat("CPU_2").x, seat("CPU_2").y);
  bubble->frame = 3;
  // An emoji starts at 0.5 where a text starts at 0.15, so it must come back to its own scale and
  // not to the text's.
  EXPECT_DOUBLE_EQ(bubble->xscale, 0.5);
  table.frames(90);
  EXPECT_NEAR(bubble->xscale, 0.5, 1e-9);
  EXPECT_NEAR(bubble->x, seat("CPU_2").x, 2);
}

TEST_F(ChatTable, NewMessagesOfOtherPlayersShowAtTheirSeatsOnce) {
  std::string lastPlayer, lastMsg;
  // The list runs from newest to oldest. Three entries give two bubbles, because the local
  // player's own message is passed over: choose() has already shown it.
  const json chat = json::array({message("CPU_2", "emoji_3"), message("CPU_1", "Nice"), message(kLocalId, "Hello")});
  Online_Chat_showNew(chat, lastPlayer, lastMsg);
  const auto emoji = all<Game_emoji>(game());
  const auto texts = all<Game_text>(game());
  ASSERT_EQ(emoji.size(), 1u);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(emoji[0]->frame, 3);
  EXPECT_DOUBLE_EQ(emoji[0]->startX, seat("CPU_2").x);
  EXPECT_DOUBLE_EQ(emoji[0]->startY, seat("CPU_2").y);
  EXPECT_EQ(texts[0]->text, "Nice");
  EXPECT_DOUBLE_EQ(texts[0]->startX, seat("CPU_1").x);
  EXPECT_DOUBLE_EQ(texts[0]->startY, seat("CPU_1").y);
  // The two strings remember the newest entry, the first in the list, and tell the next call where
  // the messages already shown begin.
  EXPECT_EQ(lastPlayer, "CPU_2");
  EXPECT_EQ(lastMsg, "emoji_3");

  // The same list again, and then one whose only new message is the player's own: nothing more.
  Online_Chat_showNew(chat, lastPlayer, lastMsg);
  json withOwn = chat;
  // Put in at the front, as the newest message, with the old list unchanged behind it.
  withOwn.insert(withOwn.begin(), message(kLocalId, "Bye"));
  Online_Chat_showNew(withOwn, lastPlayer, lastMsg);
  EXPECT_EQ(all<Game_emoji>(game()).size(), 1u);
  EXPECT_EQ(all<Game_text>(game()).size(), 1u);
  // A message that shows nothing still moves the mark, or the next call would go through it again.
  EXPECT_EQ(lastPlayer, kLocalId);
  EXPECT_EQ(lastMsg, "Bye");
}

TEST_F(ChatTable, MessagesFromNoSeatOrNamingNoEmojiShowNothing) {
  std::string lastPlayer, lastMsg;
  // Neither entry can be shown: 40 is not below the 14 emoji there are, and "stranger" has no seat
  // for a bubble to start from.
  Online_Chat_showNew(json::array({message("CPU_1", "emoji_40"), message("stranger", "Hello")}), lastPlayer, lastMsg);
  // Asks for the common base, so a text bubble and an emoji bubble would both be found.
  EXPECT_TRUE(all<Game_vizual_feature>(game()).empty());
  EXPECT_EQ(lastMsg, "emoji_40");
}

TEST_F(ChatTable, ThePlainChatBoxSendsToTheGame) {
  Ref<OnlineRooms_Chat> box = game().create<OnlineRooms_Chat>(100, 900);
  std::string lastPlayer, lastMsg;
  // Puts one bubble on the table first. The count at the end is then 1 if the box shows nothing
  // itself, and 2 if it does.
  Online_Chat_showNew(json::array({message("CPU_1", "Nice")}), lastPlayer, lastMsg);

  // The test gives the box a pending request and posts the answer under the same id, as if the
  // player had typed it into a dialog.
  box->request_dialog = game().requestIds().next();
  AsyncEvent answer;
  answer.kind = AsyncKind::Dialog;
  answer.id = box->request_dialog;
  answer.body = "Good game";
  game().postAsync(answer);
  table.frames(2);
  EXPECT_EQ(gameChat->sent, (std::vector<std::string>{"Good game"}));
  // Free text is sent, never shown by the box itself: only CPU_1's bubble is there.
  EXPECT_EQ(all<Game_text>(game()).size(), 1u);
}

// The lobby: a room controller and no seats, against a peer that keeps the room service's calls.
class ChatLobby : public ::testing::Test {
 protected:
  ChatLobby()
      : peer_([this](const qv::testing::ReceivedRequest& request, qv::testing::TestConnection& out) {
          {
            // The requests are written here and read by chatCalls(), which may be on another
            // thread, so both sides take the lock.
            std::lock_guard lock(mutex_);
            received_.push_back(request);
          }
          // Every call gets a 503: the test looks at what was sent and needs no working service
          // behind it.
          out.sendReply(503, R"({"error":"down"})");
        }),
        game_(options()),
        scope_(game_) {
    Art_registerAll(game());
    game_.addScreen({"lobby", 720, 1280, {}});
    game_.gotoScreen("lobby");
    game_.step();
    room_ = game().create<OnlineRooms_controller>(0, 0);
    room_->roomID = "ROOMA";
  }

  GameOptions options() {
    GameOptions o = TestGame::options(folder_.path().string(), false);
    o.withHttp = true;
    // Called while game_ is being built, so peer_ and folder_ must exist by then.
    o.settings = {{"server", peer_.url("")}, {"auth_api_key", "k"}, {"file_key", "f"}};
    return o;
  }

  Game& game() { return game_; }
  // Gives up silently at the limit, so the caller has to check the result afterwards.
  template <class Pred>
  void stepUntil(Pred done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) game_.step();
  }

  // Keeps only the room chat's calls, since the peer records whatever else the game sends. It
  // returns parsed copies, so the caller needs no lock.
  std::vector<json> chatCalls() {
    std::lock_guard lock(mutex_);
    std::vector<json> calls;
    for (const auto& r : received_)
      if (r.target == "/functions/onlineRoom_chat") calls.push_back(json::parse(r.body));
    return calls;
  }

  // The order of the members matters. The lock and the list come before peer_, so they exist
  // before its handler can run and outlive it; game_ follows the peer and the folder its options
  // use, and scope_ follows game_.
  std::mutex mutex_;
  std::vector<qv::testing::ReceivedRequest> received_;
  qv::testing::TestHttpServer peer_;
  ScratchFolder folder_;
  Game game_;
  Game::Scope scope_;
  Ref<OnlineRooms_controller> room_;
};

TEST_F(ChatLobby, AChosenMessageGoesToTheRoomChatAndNothingIsShown) {
  Ref<Online_Chat_button> button = game().create<Online_Chat_button>(600, 1100);
  // The button stands in the room and script taps are given in GUI coordinates, so its place is
  // converted. The panel's items are already on the GUI layer and need no conversion.
  game().script().tap(X_toGUI(button->x), Y_toGUI(button->y));
  stepUntil([&] { return game().world().exists<Online_Chat_controller>(); }, 10);
  Ref<Online_Chat_controller> panel = game().world().find<Online_Chat_controller>();
  ASSERT_TRUE(panel);
  game().stepFrames(40);
  const Ref<Online_Chat_text> hello = panel->list_texts[0];
  game().script().tap(hello->x, hello->y);
  stepUntil([&] { return panel->exit_; }, 10);
  // With no seats in the lobby, the sender's own bubble has nowhere to start and nothing is
  // created.
  EXPECT_TRUE(all<Game_vizual_feature>(game()).empty());
  // The request travels over a real connection, so steps alone could run out before it arrives.
  // The sleep gives it at least two seconds of real time, and the loop ends at the first call
  // seen.
  for (int i = 0; i < 2000 && chatCalls().empty(); ++i) {
    game().step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto calls = chatCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value("roomID", ""), "ROOMA");
  EXPECT_EQ(calls[0].value("msg", ""), "Hello");
}

}  // namespace
}  // namespace qv::game::testing
