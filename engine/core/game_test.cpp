/*
 * Steps games by hand and checks what their entities saw: phase order, timers, handles, screen
 * changes, async replies, pointer and key input, and the photo picker. Small entity kinds serve as
 * probes that keep notes in their own fields or in a log the test owns, and the test reads these
 * after stepping. Frame numbers start at 0 and rise at the end of a step, so a note from the first
 * step carries 0.
 */
#include "engine/core/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sys/photo_picker.h"
#include "engine/testing/test_support.h"

namespace qv {
namespace {

using Log = std::vector<std::string>;

// Sets nothing but the id, which is what the probes tell replies apart by.
AsyncEvent reply(RequestId id) {
  AsyncEvent e;
  e.id = id;
  return e;
}

// Writes every event it receives, with the frame number, into a shared log.
class Recorder : public Entity {
 public:
  explicit Recorder(Log* log) : log_(log) {}
  void create() override { note("create"); }
  void async(const AsyncEvent& e) override { note("async" + std::to_string(e.id)); }
  void beginStep() override { note("begin"); }
  void timer(int slot) override { note("timer" + std::to_string(slot)); }
  void step() override { note("step"); }
  void endStep() override { note("end"); }
  void screenStart() override { note("screen"); }
  void draw(Canvas&) override { note("draw"); }
  void drawGui(Canvas&) override { note("gui"); }
  void destroyed() override { note("destroyed"); }
  // Still "r" while create() runs, since a test can set it only afterwards.
  std::string name = "r";

 private:
  void note(const std::string& what) {
    // Gives lines such as "a:end@1": name, what happened, frame number.
    log_->push_back(name + ":" + what + "@" + std::to_string(game().frame()));
  }
  Log* log_;
};

class GameTest : public ::testing::Test {
 protected:
  Game game{testing::logicOptions("core")};
  Log log;
};

TEST_F(GameTest, FrameRunsItsPhasesInOrder) {
  auto r = game.create<Recorder>(0, 0, &log);
  // A count of 1 is due in the very next timer phase, between beginStep and step.
  r->setTimer(0, 1);
  // Posted before the step begins, so this same step delivers it.
  game.postAsync(reply(7));
  game.step();
  EXPECT_EQ(log, (Log{"r:create@0", "r:async7@0", "r:begin@0", "r:timer0@0", "r:step@0",
                      "r:end@0", "r:draw@0", "r:gui@0"}));
}

TEST_F(GameTest, TimersFireOnceOnTheFrameTheyReachZero) {
  auto r = game.create<Recorder>(0, 0, &log);
  r->setTimer(3, 3);
  // The frame's own timer phase already counts: 1 reaches 0 in frame 0, while 3 goes to 2, 1 and 0
  // in frames 0, 1 and 2.
  r->setTimer(11, 1);
  game.stepFrames(6);
  std::vector<std::string> fired;
  for (const auto& line : log)
    if (line.find(":timer") != std::string::npos) fired.push_back(line);
  EXPECT_EQ(fired, (Log{"r:timer11@0", "r:timer3@2"}));
  // A timer that has fired reads as off, the same as one never set.
  EXPECT_EQ(r->timerLeft(3), -1);
}

// A timer that re-arms itself from its own event, as blinking signs do.
class Blinker : public Entity {
 public:
  int fired = 0;
  void create() override { setTimer(0, 2); }
  void timer(int) override {
    ++fired;
    // Counting down is over for this frame when the event runs, so the new count first drops in
    // the next frame.
    setTimer(0, 2);
  }
};

TEST_F(GameTest, TimerCanRearmItself) {
  auto b = game.create<Blinker>(0, 0);
  game.stepFrames(10);
  // Fires in frames 1, 3, 5, 7 and 9.
  EXPECT_EQ(b->fired, 5);
}

// Starts a long timer in a higher slot from a short one, as signs chain their phases.
class Chainer : public Entity {
 public:
  std::uint64_t startedIn = 0;
  std::uint64_t firedIn = 0;
  void create() override { setTimer(0, 1); }
  void timer(int slot) override {
    if (slot == 0) {
      startedIn = game().frame();
      // Slot 5 comes after slot 0, the case that goes wrong if counting and firing share one loop:
      // the new timer would lose a frame at once and fire after 59.
      setTimer(5, 60);
    } else {
      firedIn = game().frame();
    }
  }
};

TEST_F(GameTest, TimerSetFromAnotherTimerCountsEveryFrame) {
  auto c = game.create<Chainer>(0, 0);
  game.stepFrames(70);
  // Set in frame 0, first counted in frame 1 and fired in frame 60, which the 70 steps cover.
  EXPECT_EQ(c->firedIn - c->startedIn, 60u);
}

class SeesFieldsLate : public Entity {
 public:
  int value = 1;
  int seenInCreate = -1;
  int seenAfterOneFrame = -1;
  void create() override {
    seenInCreate = value;
    setTimer(0, 1);
  }
  void timer(int) override { seenAfterOneFrame = value; }
};

TEST_F(GameTest, CreateRunsBeforeTheCreatorSetsFields) {
  auto e = game.create<SeesFieldsLate>(5, 6);
  // Too late for create(), which has already run, but in time for the 1-frame timer.
  e->value = 42;
  EXPECT_EQ(e->seenInCreate, 1);
  EXPECT_EQ(e->x, 5);
  game.step();
  EXPECT_EQ(e->seenAfterOneFrame, 42);
}

class Base : public Entity {
 public:
  static constexpr int kHello = 0;
  static constexpr int kBye = 1;
  std::vector<std::string> heard;
  void signal(int n) override {
    switch (n) {
      case kHello: heard.push_back("base hello"); break;
      case kBye: heard.push_back("base bye"); break;
      default: break;
    }
  }
};

class Derived : public Base {
 public:
  void signal(int n) override {
    switch (n) {
      case kBye: heard.push_back("derived bye"); break;
      // Whatever this kind does not handle goes to its base, known there or not.
      default: Base::signal(n);
    }
  }
};

TEST_F(GameTest, DerivedKindReplacesSomeSignalsAndPassesTheRest) {
  auto d = game.create<Derived>(0, 0);
  d->raise(Base::kHello);
  d->raise(Base::kBye);
  // A number neither kind knows passes through both switches and leaves no trace in heard.
  d->raise(99);
  EXPECT_EQ(d->heard, (std::vector<std::string>{"base hello", "derived bye"}));
  // Counting by the base type includes entities of derived kinds.
  EXPECT_EQ(game.world().count<Base>(), 1);
  EXPECT_TRUE(Ref<Entity>(d).as<Base>());
}

TEST_F(GameTest, HandleToRemovedEntityReadsNone) {
  auto r = game.create<Recorder>(0, 0, &log);
  Ref<Entity> copy = r;
  r->destroy();
  // Handles read none as soon as destroy() returns, before any step has purged the entity.
  EXPECT_FALSE(r);
  EXPECT_FALSE(copy);
  game.step();
  // The slot is reused by the next entity; the old handle must still read none.
  auto other = game.create<Recorder>(0, 0, &log);
  EXPECT_TRUE(other);
  EXPECT_FALSE(copy);
  EXPECT_EQ(game.world().count<Recorder>(), 1);
}

// Destroys every other Killer and makes a new one during its step.
class Killer : public Entity {
 public:
  int steps = 0;
  void step() override {
    ++steps;
    world().each<Killer>([this](Killer& k) {
      // The others are marked dead and not yet removed, so this loop and the step walk around it
      // can both go on.
      if (&k != this) k.destroy();
    });
    // Counts the living: the first step leaves one of five, so a new one is made.
    if (world().count<Killer>() < 3) world().create<Killer>(0, 0);
  }
};

TEST_F(GameTest, RemovalAndCreationDuringAWalkAreSafe) {
  std::vector<Ref<Killer>> ks;
  for (int i = 0; i < 5; ++i) ks.push_back(game.create<Killer>(0, 0));
  game.step();
  // The first one stepped and killed the rest before they could step.
  EXPECT_EQ(ks[0]->steps, 1);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(ks[i]);
  EXPECT_EQ(game.world().count<Killer>(), 2);  // the survivor and the one it made
  game.stepFrames(3);
  // An entity that steps spares itself, so at least one is left after each frame.
  EXPECT_GE(game.world().count<Killer>(), 1);
}

TEST_F(GameTest, ScreenChangeKeepsPersistentEntitiesAndStartsEveryoneOnce) {
  game.addScreen({"a", 400, 600, [this](Game& g) {
                    g.create<Recorder>(0, 0, &log)->name = "a";
                  }});
  game.addScreen({"b", 300, 500, [this](Game& g) {
                    g.create<Recorder>(0, 0, &log)->name = "b";
                  }});
  game.gotoScreen("a");
  // Ends frame 0 with the change to "a", so the second change falls in frame 1.
  game.step();
  auto keeper = game.create<Recorder>(0, 0, &log);
  keeper->name = "k";
  keeper->persistent = true;
  // Drops the notes of the first change, so the counts below cover the second one alone.
  log.clear();
  game.gotoScreen("b");
  game.step();
  auto count = [&](const std::string& s) { return std::count(log.begin(), log.end(), s); };
  EXPECT_EQ(count("a:destroyed@1"), 1);
  EXPECT_EQ(count("k:destroyed@1"), 0);
  // The persistent entity is told of the new screen just as the new screen's own entity is.
  EXPECT_EQ(count("k:screen@1"), 1);
  EXPECT_EQ(count("b:screen@1"), 1);
  EXPECT_EQ(count("r:create@1"), 1);  // named after create() ran
  EXPECT_EQ(game.roomWidth(), 300);
  // The GUI size follows the room size unless a screen sets its own.
  EXPECT_EQ(game.canvas().guiWidth(), 300);
  // The change happens after the step phase: the old screen's entity stepped this frame.
  EXPECT_EQ(count("a:end@1"), 1);
}

TEST_F(GameTest, UnknownScreenIsRefused) {
  game.gotoScreen("nowhere");
  game.step();
  // The empty name is what a game starts with before any screen change.
  EXPECT_EQ(game.screen().name, "");
}

// Asks for a reply in its step, the way a service call would, and notes when it came.
class Asker : public Entity {
 public:
  RequestId asked = kNoRequest;
  std::uint64_t askedIn = 0;
  std::uint64_t answeredIn = 0;
  void step() override {
    // Asks once, so each listener should hear exactly one reply over the three frames.
    if (asked != kNoRequest) return;
    asked = game().requestIds().next();
    askedIn = game().frame();
    // Posted in the step phase, after this frame's replies went out, so it has to wait for the
    // next frame.
    game().postAsync(reply(asked));
  }
  void async(const AsyncEvent& e) override {
    if (e.id == asked) answeredIn = game().frame();
  }
};

class Listener : public Entity {
 public:
  std::vector<RequestId> heard;
  void async(const AsyncEvent& e) override { heard.push_back(e.id); }
};

TEST_F(GameTest, AsyncReplyReachesEveryEntityInALaterFrame) {
  auto asker = game.create<Asker>(0, 0);
  auto l1 = game.create<Listener>(0, 0);
  auto l2 = game.create<Listener>(0, 0);
  game.stepFrames(3);
  EXPECT_GT(asker->answeredIn, asker->askedIn);
  EXPECT_EQ(l1->heard, std::vector<RequestId>{asker->asked});
  EXPECT_EQ(l2->heard, std::vector<RequestId>{asker->asked});
}

TEST_F(GameTest, DrawOrderIsLargerDepthFirst) {
  std::vector<Ref<Recorder>> rs;
  for (int depth : {0, 10, -5, 10}) {
    auto r = game.create<Recorder>(0, 0, &log);
    r->depth = depth;
    r->name = std::to_string(depth) + "#" + std::to_string(rs.size());
    rs.push_back(r);
  }
  // Hiding the second entity of depth 10 tests that invisible ones are skipped, and keeps the
  // result free of any order between equal depths.
  rs[3]->visible = false;
  log.clear();
  game.step();
  Log draws;
  for (const auto& line : log)
    if (line.find(":draw@") != std::string::npos) draws.push_back(line);
  EXPECT_EQ(draws, (Log{"10#1:draw@0", "0#0:draw@0", "-5#2:draw@0"}));
}

class CurrentProbe : public Entity {
 public:
  Game* seen = nullptr;
  void step() override { seen = &Game::current(); }
};

TEST(TwoGames, SteppedInTurnWithoutTouchingEachOther) {
  Game a(testing::logicOptions("two-a"));
  Game b(testing::logicOptions("two-b"));
  auto pa = a.create<CurrentProbe>(0, 0);
  auto pb = b.create<CurrentProbe>(0, 0);
  auto la = a.create<Listener>(0, 0);
  auto lb = b.create<Listener>(0, 0);
  a.postAsync(reply(1));
  // The steps alternate on one thread, so each game has to make itself current for its own step
  // and give way afterwards.
  for (int i = 0; i < 3; ++i) {
    a.step();
    b.step();
  }
  // One step more for b shows that the frame counters are separate: 3 against 4.
  b.step();
  EXPECT_EQ(pa->seen, &a);
  EXPECT_EQ(pb->seen, &b);
  EXPECT_EQ(la->heard, std::vector<RequestId>{1});
  EXPECT_TRUE(lb->heard.empty());
  EXPECT_EQ(a.frame(), 3u);
  EXPECT_EQ(b.frame(), 4u);
  // Every scope has closed, so between steps no game is current.
  EXPECT_EQ(Game::currentOrNull(), nullptr);
}

// Notes the pointer state it sees each frame.
class PointerProbe : public Entity {
 public:
  std::vector<std::string> seen;
  void step() override {
    const auto& p = game().input().pointer();
    // One string per frame with a dash for what is not so: "PH-" is pressed and held, "--R"
    // released.
    seen.push_back(std::string(p.pressed ? "P" : "-") + (p.held ? "H" : "-") + (p.released ? "R" : "-"));
    // Kept as GUI x, GUI y, room x, room y, the indices 0 to 3 used by the tests.
    if (p.pressed) pressedAt = {p.guiX, p.guiY, p.roomX, p.roomY};
  }
  std::array<double, 4> pressedAt{};
};

TEST_F(GameTest, ScriptedTapIsDownOneFrameAndUpTheNext) {
  game.canvas().setGuiSize(225, 400);                // half the window
  game.canvas().setView({100, 50, 900, 1600});       // twice the window
  auto probe = game.create<PointerProbe>(0, 0);
  // Given in GUI pixels: 100, 200 on a layer half the window's size is window point 200, 400.
  game.script().tap(100, 200);
  game.stepFrames(3);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"PH-", "--R", "---"}));
  EXPECT_DOUBLE_EQ(probe->pressedAt[0], 100);
  EXPECT_DOUBLE_EQ(probe->pressedAt[1], 200);
  EXPECT_DOUBLE_EQ(probe->pressedAt[2], 100 + 400);  // window x 200 of 450 -> view x 400
  // Window y 400 of 800 is halfway down the view's height of 1600, which is 800 below its top at
  // 50.
  EXPECT_DOUBLE_EQ(probe->pressedAt[3], 50 + 800);
}

TEST_F(GameTest, TapOnAGuiLayerOfOtherProportionsLandsWhereItIsDrawn) {
  // A square GUI layer in the 450 x 800 window: scaled evenly to 450 x 450, 175 pixels down.
  game.canvas().setGuiSize(300, 300);
  game.canvas().setView({0, 0, 450, 800});
  auto probe = game.create<PointerProbe>(0, 0);
  // The layer is scaled by 450 / 300 = 1.5, so GUI 150, 0 is window x 150 * 1.5 = 225 and y (800 -
  // 450) / 2 = 175.
  game.script().tap(150, 0);
  game.stepFrames(2);
  EXPECT_DOUBLE_EQ(probe->pressedAt[0], 150);
  EXPECT_DOUBLE_EQ(probe->pressedAt[1], 0);
  EXPECT_DOUBLE_EQ(probe->pressedAt[2], 225);  // the room under it: the window's centre line
  EXPECT_DOUBLE_EQ(probe->pressedAt[3], 175);
  EXPECT_DOUBLE_EQ(game.canvas().guiToWindowX(300), 450);
  // The layer's lower edge: 175 + 300 * 1.5 = 625.
  EXPECT_DOUBLE_EQ(game.canvas().guiToWindowY(300), 625);
}

TEST_F(GameTest, ScriptedKeysAndTextReachTheInput) {
  game.script().text("ab");
  game.script().text("я");
  game.script().key(keys::Backspace);
  // Two steps bring in both texts; the Backspace takes effect in the third.
  game.stepFrames(2);
  EXPECT_EQ(game.input().typedText(), "abя");
  EXPECT_EQ(game.input().lastChar(), "я");
  game.step();
  // The last letter takes two bytes in UTF-8, yet one Backspace removes it whole.
  EXPECT_EQ(game.input().typedText(), "ab");
  EXPECT_EQ(game.input().lastKey(), keys::Backspace);
}

// Keeps the photo picker's answers with the frame they reached the entity in.
class PickWatcher : public Entity {
 public:
  struct Heard {
    AsyncEvent event;
    std::uint64_t frame;
  };
  void async(const AsyncEvent& e) override {
    // Other kinds of event reach every entity as well, so they are filtered out here.
    if (e.kind == AsyncKind::Picker) heard.push_back({e, game().frame()});
  }
  std::vector<Heard> heard;
};

TEST_F(GameTest, DroppedFileArrivesAsAPickInALaterFrame) {
  auto watcher = game.create<PickWatcher>(0, 0);
  game.script().drop("/home/ana/Pictures/me.jpg");
  game.step();  // the drop is input of this frame
  // Drops are handed to the picker after the frame's replies have gone out, so nothing can have
  // arrived yet.
  EXPECT_TRUE(watcher->heard.empty());
  game.stepFrames(2);
  ASSERT_EQ(watcher->heard.size(), 1u);
  const AsyncEvent& pick = watcher->heard[0].event;
  // Nobody called open(), so the pick carries no request id.
  EXPECT_EQ(pick.id, kNoRequest);
  EXPECT_EQ(pick.status, AsyncStatus::Completed);
  EXPECT_EQ(pick.type, "photo");
  EXPECT_EQ(pick.body, "/home/ana/Pictures/me.jpg");
  EXPECT_EQ(pick.value["source"], "drop");
  EXPECT_EQ(watcher->heard[0].frame, 1u);
}

// Headless, the picker answers from the script, and with nothing scripted, as if cancelled.
TEST_F(GameTest, HeadlessPickerAnswersFromTheScriptThenCancels) {
  auto watcher = game.create<PickWatcher>(0, 0);
  // Answers a single open(): the second one below finds nothing scripted and is cancelled.
  game.photoPicker().answerWith("/tmp/photo.png");
  const RequestId scripted = game.photoPicker().open();
  // Leaves a frame for the picker to answer and another for the reply to be delivered.
  game.stepFrames(2);
  const RequestId unscripted = game.photoPicker().open();
  game.stepFrames(2);
  ASSERT_EQ(watcher->heard.size(), 2u);
  EXPECT_EQ(watcher->heard[0].event.id, scripted);
  EXPECT_EQ(watcher->heard[0].event.status, AsyncStatus::Completed);
  EXPECT_EQ(watcher->heard[0].event.body, "/tmp/photo.png");
  EXPECT_EQ(watcher->heard[1].event.id, unscripted);
  EXPECT_EQ(watcher->heard[1].event.status, AsyncStatus::Cancelled);
  EXPECT_NE(scripted, unscripted);
}

}  // namespace
}  // namespace qv
