/*
 * Drives the pop-ups, the text keyboard and the back key through scripted input in a 450 by 800
 * game, whose centre is 225, 400. Tests create entities, advance frames and check the state left
 * behind. Entities are held through Refs, which turn false once the entity is gone, and many tests
 * wait for exactly that. The answering subclasses override signal() to record the raised numbers
 * in a vector owned by the test.
 */
#include "game/ui/popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sys/clipboard.h"
#include "game/ui/back_key.h"
#include "game/ui/keyboard.h"
#include "game/ui/popup_ask.h"
#include "game/ui/popup_ok.h"
#include "game/ui/popup_scroll.h"
#include "game/ui/popup_text_box.h"
#include "game/ui/popup_text_box_code.h"
#include "game/ui/popup_wait.h"
#include "game/testing/test_game.h"

namespace qv::game {
namespace {

using testing::TestGame;

// An OK pop-up that notes its answers.
class AnsweredOk : public Popup_ok {
 public:
  std::vector<int>* answers = nullptr;
  void signal(int number) override {
    if (answers) answers->push_back(number);
  }
};

class AnsweredAsk : public Popup_ask {
 public:
  // Belongs to the test and must outlive the pop-up; while it is null, answers are dropped.
  std::vector<int>* answers = nullptr;
  void signal(int number) override {
    if (answers) answers->push_back(number);
  }
};

// Counts the signals it is sent; reads the text of the box or keyboard it watches.
class Listener : public Entity {
 public:
  std::vector<int> heard;
  std::vector<std::string> texts;
  Ref<Popup_textBox> box;
  Ref<keyboard> keys;
  void signal(int number) override {
    heard.push_back(number);
    // The text is copied during the signal, which shows what its owner can still read at that
    // moment.
    if (box) texts.push_back(box->text);
    if (keys) texts.push_back(keys->text);
  }
  int count(int number) const { return static_cast<int>(std::count(heard.begin(), heard.end(), number)); }
};

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override { g.openScreen("screen", 450, 800); }

  // Steps until the pop-up has slid to the centre of the GUI.
  void arrive(Popup_system& p) {
    // Easing gets close rather than landing exactly. From 960 pixels away, losing a fifth each
    // frame, it takes 31 frames to come within one pixel.
    ASSERT_TRUE(g.stepUntil([&] { return std::abs(p.x - 225) < 1; }));
  }
  void tapButton(const Popup_system& p, double dx = 0) {
    g->script().tap(p.x + dx, p.button_y);
    g.frames(2);
  }

  TestGame g;
};

TEST_F(PopupTest, StartsOffScreenLeftAndSlidesAFifthOfTheWayEachFrame) {
  auto p = g->create<Popup_ok>(0, 0);
  // The panel width of 635 plus the margin of 100 puts it wholly outside the left edge.
  EXPECT_DOUBLE_EQ(p->x, -635 - 100);
  EXPECT_DOUBLE_EQ(p->y, 400);
  EXPECT_EQ(Popup_isOn(), 1);
  g.frames(1);
  EXPECT_DOUBLE_EQ(p->x, -735 + (225 + 735) / 5.0);
}

TEST_F(PopupTest, LinesFollowAHeightSetRightAfterCreation) {
  auto p = g->create<Popup_ok>(0, 0);
  // Half of 656 is 328, so the title line lands at 172, the button line at 553 and the text line
  // at 325.
  p->H = 656;
  g.frames(1);
  EXPECT_DOUBLE_EQ(p->title_y, 400 - 328 + 100);
  EXPECT_DOUBLE_EQ(p->button_y, 400 + 328 - 175);
  EXPECT_DOUBLE_EQ(p->text_y, 400 - 75);
}

TEST_F(PopupTest, TwoCreatedInOneFrameShowOneAfterTheOther) {
  std::vector<int> answers;
  auto first = g->create<AnsweredOk>(0, 0);
  auto second = g->create<AnsweredOk>(0, 0);
  first->answers = &answers;
  EXPECT_FALSE(first->paused);
  EXPECT_TRUE(second->paused);
  EXPECT_EQ(Popup_isOn(), 2);
  arrive(*first);
  // A paused pop-up skips its easing, so this position must not change while it waits.
  const double waitingAt = second->x;
  g.frames(30);
  EXPECT_TRUE(second->paused);
  EXPECT_DOUBLE_EQ(second->x, waitingAt);
  tapButton(*first);
  ASSERT_TRUE(g.stepUntil([&] { return !first; }));
  EXPECT_EQ(answers, (std::vector<int>{Popup_system::kConfirmed}));
  // The first going away does not wake the second at once; its next poll does.
  EXPECT_TRUE(second->paused);
  // The waiting one looks again every 10 frames.
  ASSERT_TRUE(g.stepUntil([&] { return !second->paused; }, 10));
  g.frames(1);
  EXPECT_GT(second->x, waitingAt);
}

TEST_F(PopupTest, OfThreeQueuedOnlyOneShowsAtATime) {
  std::vector<Ref<Popup_ok>> popups;
  for (int i = 0; i < 3; ++i) popups.push_back(g->create<Popup_ok>(0, 0));
  int closed = 0;
  // The frame limit ends the loop even if a pop-up never closes.
  for (int frame = 0; frame < 400 && closed < 3; ++frame) {
    int showing = 0;
    for (auto& p : popups) {
      if (!p || p->paused) continue;
      ++showing;
      // Setting exit_ directly starts the closing without needing a tap on the button.
      if (!p->exit_ && std::abs(p->x - 225) < 1) p->exit_ = true;
    }
    ASSERT_LE(showing, 1) << "frame " << frame;
    g.frames(1);
    closed = static_cast<int>(std::count_if(popups.begin(), popups.end(), [](auto& p) { return !p; }));
  }
  EXPECT_EQ(closed, 3);
}

TEST_F(PopupTest, AWaitPopupHoldsBackEveryOtherUntilRemoved) {
  auto wait = g->create<Popup_wait>(0, 0);
  auto queued = g->create<Popup_ok>(0, 0);
  EXPECT_TRUE(queued->paused);
  g.frames(60);
  EXPECT_TRUE(queued->paused);
  EXPECT_DOUBLE_EQ(wait->x, 225);
  EXPECT_LE(std::abs(wait->angle), 10);
  wait->destroy();
  // One frame more than the ten of the polling interval.
  ASSERT_TRUE(g.stepUntil([&] { return !queued->paused; }, 11));
  EXPECT_EQ(Popup_isOn(), 1);
}

TEST_F(PopupTest, PressedWhileStillSlidingInItClosesAllTheSame) {
  std::vector<int> answers;
  auto p = g->create<AnsweredOk>(0, 0);
  p->answers = &answers;
  g.frames(2);
  // step() moves the panel before endStep() tests the press, so the tap must aim at the next
  // position. After two frames x is about -389, and the next step takes it to about -267.
  const double next = p->x + (p->goX - p->x) / 5;
  // Guards the premise that the panel is still well short of the centre.
  ASSERT_LT(next, 150);
  g->script().tap(next, p->button_y);
  g.frames(1);
  EXPECT_TRUE(p->exit_);
  ASSERT_TRUE(g.stepUntil([&] { return !p; }));
  EXPECT_EQ(answers, (std::vector<int>{Popup_system::kConfirmed}));
}

TEST_F(PopupTest, AskAnswersYesOrNoByItsButtons) {
  struct Case {
    double dx;
    int answer;
  };
  // An offset of 90 either way is the centre of a button's press circle.
  for (Case c : {Case{90, Popup_system::kConfirmed}, Case{-90, Popup_system::kDeclined}}) {
    std::vector<int> answers;
    auto p = g->create<AnsweredAsk>(0, 0);
    p->answers = &answers;
    arrive(*p);
    tapButton(*p, c.dx);
    ASSERT_TRUE(g.stepUntil([&] { return !p; }));
    EXPECT_EQ(answers, (std::vector<int>{c.answer})) << c.dx;
  }
}

TEST_F(PopupTest, APressAwayFromTheButtonsDoesNothing) {
  auto p = g->create<Popup_ask>(0, 0);
  arrive(*p);
  // The middle is 90 from both buttons, beyond their radii of 70 and 50.
  g->script().tap(p->x, p->button_y);
  // This one is 100 above OK, again outside its radius of 70.
  g->script().tap(p->x + 90, p->button_y - 100);
  g.frames(4);
  EXPECT_FALSE(p->exit_);
}

class KeyboardTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    owner = g->create<Listener>(0, 0);
    keys = g->create<keyboard>(0, 0);
    // Each callback pairs an entity with the signal number to send it.
    keys->change = {owner, kChanged};
    keys->finish = {owner, kFinished};
    owner->keys = keys;
  }
  void type(const std::string& text) {
    for (char c : text) g->script().text(std::string(1, c));
    // One frame for each queued character, and one to spare.
    g.frames(static_cast<int>(text.size()) + 1);
  }
  static constexpr int kChanged = 4;
  static constexpr int kFinished = 5;
  Ref<Listener> owner;
  Ref<keyboard> keys;
};

TEST_F(KeyboardTest, TypingFiveAndDeletingTwoLeavesThree) {
  type("hello");
  g->script().key(keys::Backspace);
  g->script().key(keys::Backspace);
  g.frames(3);
  EXPECT_EQ(keys->text, "hel");
  // Five characters typed and two deleted make seven changes.
  EXPECT_EQ(owner->count(kChanged), 7);
  EXPECT_EQ(owner->texts.back(), "hel");
  EXPECT_TRUE(g->input().typedText().empty());
}

TEST_F(KeyboardTest, DeletingRemovesAWholeCharacter) {
  // Each of these letters takes two bytes in UTF-8, so removing a single byte would leave a broken
  // character.
  g->script().text("да");
  g.frames(2);
  g->script().key(keys::Backspace);
  g.frames(2);
  EXPECT_EQ(keys->text, "д");
}

TEST_F(KeyboardTest, EnterFinishesAndRunsTheFinishCallbackOnce) {
  type("ok");
  g->script().key(keys::Enter);
  g.frames(3);
  EXPECT_FALSE(keys);
  EXPECT_EQ(owner->count(kFinished), 1);
  // With the entry already gone, a second Enter must not run the callback again.
  g->script().key(keys::Enter);
  g.frames(3);
  EXPECT_EQ(owner->count(kFinished), 1);
}

TEST_F(KeyboardTest, RemovedByItsOwnerItStillFinishesOnce) {
  type("a");
  keys->destroy();
  g.frames(2);
  EXPECT_EQ(owner->count(kFinished), 1);
}

TEST_F(KeyboardTest, TextTypedBeforeTheEntryOpenedIsNotPartOfIt) {
  keys->destroy();
  // Planted in the shared input buffer before the new entry exists, so only an entry that starts
  // afresh passes.
  g->input().typedText() = "stale";
  keys = g->create<keyboard>(0, 0);
  type("x");
  EXPECT_EQ(keys->text, "x");
}

TEST_F(KeyboardTest, OnAndroidTheDoneKeyEndsTheEntry) {
  // Both settings are forced by hand, so the Android path is taken wherever the test runs.
  keys->systemKeyboard = true;
  keys->platform = "android";
  // Typing "a" and "b" grows the buffer one character a frame.
  for (const char* c : {"a", "b"}) {
    g->input().feedText(c);
    g.frames(1);
  }
  EXPECT_EQ(keys->text, "ab");
  // Done adds a line break: same key code, another last character, same text.
  g->input().feedText("\n");
  g.frames(1);
  EXPECT_FALSE(keys);
  EXPECT_EQ(owner->count(kFinished), 1);
}

TEST_F(PopupTest, TextBoxHandsItsTextToTheCallbackWhenItGoes) {
  auto owner = g->create<Listener>(0, 0);
  auto box = g->create<Popup_textBox>(0, 0);
  // The box must send exactly this number, which the checks below look for.
  box->callback = {owner, 7};
  owner->box = box;
  EXPECT_DOUBLE_EQ(box->H, 656);
  arrive(*box);
  for (const char* c : {"h", "i", "!"}) g->script().text(c);
  g.frames(4);
  EXPECT_EQ(box->text, "hi!");
  g->script().key(keys::Enter);
  ASSERT_TRUE(g.stepUntil([&] { return !box; }));
  EXPECT_EQ(owner->heard, (std::vector<int>{7}));
  // The final text has to be readable while the callback runs, although the box is on its way out.
  EXPECT_EQ(owner->texts, (std::vector<std::string>{"hi!"}));
  EXPECT_EQ(g->world().count<keyboard>(), 0);
}

TEST_F(PopupTest, BackKeysAnswerThePopupInFront) {
  struct Case {
    const char* name;
    bool ask;
    int key;
    int answer;
  };
  for (Case c : {Case{"OK by Escape", false, keys::Escape, Popup_system::kConfirmed},
                 Case{"OK by Backspace", false, keys::Backspace, Popup_system::kConfirmed},
                 Case{"ask by Escape", true, keys::Escape, Popup_system::kDeclined},
                 Case{"ask by Backspace", true, keys::Backspace, Popup_system::kDeclined}}) {
    SCOPED_TRACE(c.name);
    // Each case needs its own Back_key, since that entity is what passes the key on to the pop-up.
    g->create<Back_key>(0, 0);
    std::vector<int> answers;
    Ref<Popup_system> shown;
    if (c.ask) {
      auto p = g->create<AnsweredAsk>(0, 0);
      p->answers = &answers;
      shown = p;
    } else {
      auto p = g->create<AnsweredOk>(0, 0);
      p->answers = &answers;
      shown = p;
    }
    arrive(*shown);
    g->script().key(c.key);
    ASSERT_TRUE(g.stepUntil([&] { return !shown; }));
    EXPECT_EQ(answers, (std::vector<int>{c.answer}));
    // Removed before the next round, so that two of them never handle the same key press.
    g->world().destroyAll<Back_key>();
    g.frames(1);
  }
}

TEST_F(PopupTest, InATextBoxBackspaceEditsAndEscapeCloses) {
  g->create<Back_key>(0, 0);
  auto box = g->create<Popup_textBox>(0, 0);
  arrive(*box);
  for (const char* c : {"a", "b"}) g->script().text(c);
  g->script().key(keys::Backspace);
  g.frames(10);
  // With a Back_key present, Backspace must still reach the text and not close the box.
  EXPECT_TRUE(box && !box->exit_);
  EXPECT_EQ(box->text, "a");
  g->script().key(keys::Escape);
  EXPECT_TRUE(g.stepUntil([&] { return !box; }));
}

TEST_F(PopupTest, TheCodeBoxPlaceholderIsNoPartOfTheCode) {
  auto box = g->create<Popup_textBox_code>(0, 0);
  box->placeholder = "Enter the room code";
  arrive(*box);
  // The placeholder is set, yet the code itself must stay empty until something is typed.
  EXPECT_EQ(box->text, "");
  g->script().text("k");
  g.frames(3);
  EXPECT_EQ(box->text, "K");
}

TEST_F(PopupTest, TextBoxRemovedFromOutsideTakesItsKeyboard) {
  auto box = g->create<Popup_textBox>(0, 0);
  // The keyboard exists as soon as the box is created, before any frame has run.
  EXPECT_EQ(g->world().count<keyboard>(), 1);
  box->destroy();
  g.frames(1);
  EXPECT_EQ(g->world().count<keyboard>(), 0);
}

TEST_F(PopupTest, TextBoxCaretBlinksSixOnFifteenOff) {
  auto box = g->create<Popup_textBox>(0, 0);
  std::string seen;
  for (int i = 0; i < 30; ++i) {
    g.frames(1);
    // A caret string that is not empty counts as visible.
    seen += box->caret[0] ? '|' : '.';
  }
  // A cycle is 6 + 15 = 21 frames, so 30 frames show one whole cycle, six more on and three off.
  EXPECT_EQ(seen, "||||||...............||||||...");
}

TEST_F(PopupTest, PastingIntoTheCodeBoxKeepsTheLastFiveInUpperCase) {
  struct Case {
    const char* clipboard;
    const char* code;
  };
  // The cases cover a clipboard longer than five characters, a shorter one that is kept whole, and
  // one of exactly five.
  for (Case c : {Case{"abcdefghij", "FGHIJ"}, Case{"ab", "AB"}, Case{"x7k2q", "X7K2Q"}}) {
    auto box = g->create<Popup_textBox_code>(0, 0);
    arrive(*box);
    g->clipboard().setText(c.clipboard);
    g->script().tap(box->x + Popup_textBox_code::kPasteX, box->y + Popup_textBox_code::kRowY);
    g.frames(2);
    EXPECT_EQ(box->text, c.code) << c.clipboard;
    // The pasted code stays; typing goes on from it.
    g.frames(40);
    EXPECT_EQ(box->text, c.code) << c.clipboard;
    g->script().text("z");
    g.frames(2);
    // Typing may go past five: after a five-character paste the added Z makes six.
    EXPECT_EQ(box->text, std::string(c.code) + "Z") << c.clipboard;
    box->exit_ = true;
    ASSERT_TRUE(g.stepUntil([&] { return !box; }));
  }
}

TEST_F(PopupTest, CodeBoxUpperCasesTypedText) {
  auto box = g->create<Popup_textBox_code>(0, 0);
  EXPECT_FALSE(box->text_draw);
  for (const char* c : {"a", "b", "1"}) g->script().text(c);
  g.frames(4);
  EXPECT_EQ(box->text, "AB1");
}

// A scroll pop-up that notes its arrival.
class Arrival : public popup_scroll {
 public:
  int arrivals = 0;

 protected:
  void arrived() override { ++arrivals; }
};

TEST_F(PopupTest, ScrollPopupCarriesItsWindowAndArrivesOnce) {
  auto p = g->create<Arrival>(0, 0);
  // The list is filled before the first frame, because the timer builds the window from it then.
  for (int i = 0; i < 8; ++i) p->list.push_back(g->create<Scroll_holder_GUI>(0, 0));
  g.frames(1);
  ASSERT_TRUE(p->scroll);
  EXPECT_DOUBLE_EQ(p->scroll->width, 490);
  EXPECT_DOUBLE_EQ(p->scroll->heigth, 600);
  // 454 is half the pop-up's height of 908.
  EXPECT_DOUBLE_EQ(p->title_y, 400 - 454 + 65);
  EXPECT_DOUBLE_EQ(p->button_y, 400 + 454 - 150);
  arrive(*p);
  g.frames(2);
  EXPECT_EQ(p->arrivals, 1);
  // 245 is half the window's width of 490, so the window stays centred on the panel.
  EXPECT_NEAR(p->scroll->x, p->x - 245, 1e-9);
  // The centre at 400 less half the window's height of 600.
  EXPECT_DOUBLE_EQ(p->scroll->y, 100);
  EXPECT_NEAR(p->list[0]->x, p->scroll->x, 1e-9);
  // A copy of the Ref, because the one inside the pop-up cannot be read once the pop-up is gone.
  auto scroll = p->scroll;
  p->raise(popup_scroll::kClose);
  ASSERT_TRUE(g.stepUntil([&] { return !p; }));
  EXPECT_FALSE(scroll);
  g.frames(2);
  // The rows in the list must go too, not just the window.
  EXPECT_EQ(g->world().count<Scroll_holder_GUI>(), 0);
}

}  // namespace
}  // namespace qv::game
