/*
 * Feeds hand-built SDL events to the translator and reads the outcome back from a real Input. The
 * builder functions fill in just the fields a test needs, and the fixture keeps one translator and
 * one Input, so finger and pointer state carries over between the events of a test. Calls to
 * endFrame() separate the frames. The last test goes through SDL's event queue and a window canvas
 * instead.
 */
#include "engine/gfx/window_events.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/input.h"
#include "engine/gfx/canvas_factory.h"

namespace qv {
namespace {

// x and y are fractions of the window, as SDL reports touches, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// which tells a real mouse, 0 here, from SDL_TOUCH_MOUSEID, the mark of an event made up from a
// touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The zeroed event has repeat 0, so it counts as a first press.
SDL_Event key(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

class Translator : public testing::Test {
 protected:
  // Width and height differ, so a mix-up of the two would show in the scaled touch positions.
  WindowChange apply(const SDL_Event& e) { return translator_.apply(e, 400, 800, input_); }
  WindowEventTranslator translator_;
  Input input_;
};

TEST_F(Translator, FirstFingerIsThePointerInWindowPixels) {
  apply(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  apply(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is ignored
  EXPECT_TRUE(input_.pointer().pressed);
  EXPECT_TRUE(input_.pointer().touch());
  // 0.5 * 400 and 0.25 * 800 both come to 200. Had finger 8 taken over, x would be 360.
  EXPECT_DOUBLE_EQ(input_.pointer().windowX, 200);
  EXPECT_DOUBLE_EQ(input_.pointer().windowY, 200);
  apply(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  EXPECT_DOUBLE_EQ(input_.pointer().windowX, 100);
  EXPECT_DOUBLE_EQ(input_.pointer().windowY, 400);
  input_.endFrame();
  // Finger 8 never was the pointer, so its lift must leave the press held; only finger 7 ends it.
  apply(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  EXPECT_TRUE(input_.pointer().held);
  apply(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  EXPECT_TRUE(input_.pointer().released);
  EXPECT_TRUE(input_.pointer().touch());
}

TEST_F(Translator, MouseDrivesThePointerUnlessMadeFromTouch) {
  apply(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  apply(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
  input_.endFrame();
  input_.endFrame();
  // This event is dropped before it reaches the input, so the pointer stays up and still counts as
  // touch.
  apply(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input_.pointer().held);
  EXPECT_TRUE(input_.pointer().touch()) << "a mouse event made from a touch is no mouse";
  apply(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 40));
  EXPECT_TRUE(input_.pointer().pressed);
  EXPECT_FALSE(input_.pointer().touch());
  EXPECT_DOUBLE_EQ(input_.pointer().windowX, 30);
  input_.endFrame();
  apply(mouseButton(SDL_MOUSEBUTTONUP, 35, 45));
  EXPECT_TRUE(input_.pointer().released);
  // The release brings its own position: 45, not the 40 of the press.
  EXPECT_DOUBLE_EQ(input_.pointer().windowY, 45);
}

TEST_F(Translator, KeysAndText) {
  struct Case {
    SDL_Keycode sym;
    int game;
  };
  // Letters, arrows and F12 come through with their SDL codes, while the keypad's Enter and 7 turn
  // into the main keys.
  for (const Case& c : {Case{SDLK_a, 'a'}, Case{SDLK_s, 's'}, Case{SDLK_RETURN, keys::Enter},
                        Case{SDLK_KP_ENTER, keys::Enter}, Case{SDLK_KP_7, '7'},
                        Case{SDLK_BACKSPACE, keys::Backspace}, Case{SDLK_LEFT, keys::Left},
                        Case{SDLK_F12, SDLK_F12}}) {
    apply(key(c.sym));
    EXPECT_EQ(input_.lastKey(), c.game) << c.sym;
  }
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array inside itself; this string takes four bytes with its
  // terminator.
  std::strcpy(text.text.text, "Жa");
  apply(text);
  EXPECT_EQ(input_.typedText(), "Жa");
}

TEST_F(Translator, F11TogglesFullScreenAndIsNotAGameKey) {
  apply(key(SDLK_a));
  EXPECT_TRUE(apply(key(SDLK_F11)).toggleFullscreen);
  // The earlier a is still the last key and the only one recorded, so F11 left no trace in the
  // input.
  EXPECT_EQ(input_.lastKey(), 'a');
  EXPECT_EQ(input_.keysPressed().size(), 1u);
  SDL_Event held = key(SDLK_F11);
  held.key.repeat = 1;  // a key held down toggles once, not at every repeat
  EXPECT_FALSE(apply(held).toggleFullscreen);
  EXPECT_FALSE(apply(key(SDLK_F12)).toggleFullscreen);
}

TEST_F(Translator, WindowChanges) {
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // For a size change SDL puts the new width in data1 and the height in data2.
  resize.window.data1 = 300;
  resize.window.data2 = 500;
  const WindowChange change = apply(resize);
  EXPECT_TRUE(change.resized);
  EXPECT_EQ(change.width, 300);
  EXPECT_EQ(change.height, 500);
  EXPECT_FALSE(change.quit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(apply(quit).quit);
}

// apply() frees the name, so each event made here goes through it once, and a string literal would
// not do in place of the copy.
SDL_Event dropFile(const char* path) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = SDL_strdup(path);  // SDL hands over a name of its own allocating
  return e;
}

TEST_F(Translator, DroppedFilesReachTheInputForOneFrame) {
  apply(dropFile("/home/ana/Pictures/me.png"));
  apply(dropFile("/tmp/Фото 2.jpg"));
  // The zeroed event has a null file name, which apply() must skip: the count below stays at 2.
  SDL_Event noFile{};
  noFile.type = SDL_DROPFILE;
  apply(noFile);
  ASSERT_EQ(input_.droppedFiles().size(), 2u);
  EXPECT_EQ(input_.droppedFiles()[0], "/home/ana/Pictures/me.png");
  EXPECT_EQ(input_.droppedFiles()[1], "/tmp/Фото 2.jpg");
  input_.endFrame();
  EXPECT_TRUE(input_.droppedFiles().empty());
}

// Runs under SDL's dummy video driver, so a window exists without a display.
TEST(WindowCanvas, PumpsEventsIntoInputAndTheWindowSize) {
  // A null canvas is taken to mean that no window can be made here, and the test is skipped, not
  // failed.
  const std::unique_ptr<Canvas> canvas = makeSdlWindowCanvas("test", 300, 500);
  if (!canvas) GTEST_SKIP() << "no video driver";
  EXPECT_EQ(canvas->windowWidth(), 300);
  Input input;
  SDL_Event down = finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  // SDL copies the event into its queue, so a local variable is enough.
  SDL_PushEvent(&down);
  EXPECT_TRUE(canvas->pumpEvents(input));
  EXPECT_TRUE(input.pointer().held);
  // Half of the 300 pixel window width, so the canvas passed its own size to the translator.
  EXPECT_DOUBLE_EQ(input.pointer().windowX, 150);
  SDL_Event dropped = dropFile("/tmp/photo.png");
  // The file name goes along with the queued copy, so the test must not free it.
  SDL_PushEvent(&dropped);
  EXPECT_TRUE(canvas->pumpEvents(input));
  ASSERT_EQ(input.droppedFiles().size(), 1u);
  EXPECT_EQ(input.droppedFiles()[0], "/tmp/photo.png");
  canvas->resizeWindow(200, 100);
  EXPECT_EQ(canvas->windowWidth(), 200);
  EXPECT_EQ(canvas->windowedWidth(), 200);
  EXPECT_EQ(canvas->windowedHeight(), 100);
  EXPECT_FALSE(canvas->fullscreen());
  canvas->beginFrame(colours::red);
  canvas->endFrame();
  const std::string path = testing::TempDir() + "window_shot.png";
  EXPECT_TRUE(canvas->saveScreenshot(path));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // A quit event turns the result false, where the earlier pumps returned true.
  EXPECT_FALSE(canvas->pumpEvents(input));
}

}  // namespace
}  // namespace qv
