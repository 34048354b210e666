/*
 * Drives the dialogs through whole frames, with a real Input and a canvas that records drawing
 * calls in place of showing them. frame() lets the dialogs take the input, copies what is left for
 * the game, then clears the old records and draws. A tap on a label therefore uses the places
 * recorded by the frame before, so a test must draw a dialog before it can tap one of its labels.
 * Answers are collected in a vector by the sink.
 */
#include "engine/sys/dialogs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/input.h"

namespace qv {
namespace {

// Records what is drawn; text is 10 px per character and 20 px per line.
class RecordingCanvas : public Canvas {
 public:
  // One drawText call: x and y are the anchor as passed, whose meaning depends on the alignment in
  // the style, and the layer is the one set at that moment.
  struct Text {
    double x, y;
    std::string text;
    TextStyle style;
    Layer layer;
  };
  struct Fill {
    Rect rect;
    Colour colour;
    double alpha;
    Layer layer;
  };

  // In drawing order, and from the latest frame only, because frame() clears both lists before it
  // draws.
  std::vector<Text> texts;
  std::vector<Fill> fills;  // rectangles, and the bounds of each triangle fan

  // Matches the whole string. The pointer leads into texts, so it is good only until the next
  // clear() or drawText().
  const Text* findText(std::string_view text) const {
    auto it = std::find_if(texts.begin(), texts.end(), [&](const Text& t) { return t.text == text; });
    return it == texts.end() ? nullptr : &*it;
  }
  void clear() {
    texts.clear();
    fills.clear();
  }

  // The overrides for events, sprites, fonts and targets do nothing or return a fixed value.
  // Outlines and lines are dropped too, so the field's edge and caret leave no record.
  bool pumpEvents(Input&) override { return true; }
  void setTextInput(bool) override {}
  void beginFrame(Colour) override {}
  void endFrame() override {}
  bool saveScreenshot(const std::string&) override { return false; }
  bool hasPixels() const override { return false; }
  SpriteId addSprite(const std::string&, const Image&, int, double, double) override { return kNoSprite; }
  SpriteId addSpriteFromFile(const std::string&, const std::string&, int, double, double) override {
    return kNoSprite;
  }
  SpriteId addSpriteFromBytes(const std::string&, std::span<const std::uint8_t>, int, double,
                              double) override {
    return kNoSprite;
  }
  SpriteId addSpriteFromTarget(const std::string&, TargetId, int, double, double) override {
    return kNoSprite;
  }
  SpriteId addSpriteFromImage(const std::string&, const Image&, int, double, double) override {
    return kNoSprite;
  }
  SpriteId addDeferredSprite(const SpriteInfo&, std::vector<InkSpan>, PixelSource) override { return kNoSprite; }
  void deleteSprite(SpriteId) override {}
  SpriteId findSprite(std::string_view) const override { return kNoSprite; }
  const SpriteInfo* spriteInfo(SpriteId) const override { return nullptr; }
  void drawSprite(SpriteId, int, double, double, double, double, double, Colour, double) override {}
  void drawSpriteStretched(SpriteId, int, double, double, double, double, Colour, double) override {}
  void drawSpritePart(SpriteId, int, double, double, double, double, double, double, double, double,
                      Colour, double) override {}
  void fillRect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override {
    // The call passes two corners; the record keeps a corner and a size, as Rect does.
    fills.push_back({{x1, y1, x2 - x1, y2 - y1}, colour, alpha, layer()});
  }
  void outlineRect(double, double, double, double, double, Colour, double) override {}
  void fillCircle(double, double, double, Colour, double) override {}
  void outlineCircle(double, double, double, double, Colour, double) override {}
  void drawLine(double, double, double, double, double, Colour, double) override {}
  void triangleStrip(std::span<const Vertex>, SpriteId, int) override {}
  void triangleFan(std::span<const Vertex> vertices, SpriteId, int) override {
    // The bounds start inside out, so the first vertex sets all four of them.
    float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
    for (const Vertex& v : vertices) {
      x1 = std::min(x1, v.x), y1 = std::min(y1, v.y), x2 = std::max(x2, v.x), y2 = std::max(y2, v.y);
    }
    // Takes the first vertex's colour for the whole shape, which needs at least one vertex. The
    // alpha is recorded as 1.
    fills.push_back({{x1, y1, x2 - x1, y2 - y1}, vertices[0].colour, 1, layer()});
  }
  FontId addTtfFont(const std::string&, const std::string&, int) override { return kNoFont; }
  FontId addSpriteFont(const std::string&, SpriteId, std::string_view, bool, int) override {
    return kNoFont;
  }
  FontId findFont(std::string_view) const override { return kNoFont; }
  void deleteFont(FontId) override {}
  void drawText(double x, double y, std::string_view text, const TextStyle& style) override {
    texts.push_back({x, y, std::string(text), style, layer()});
  }
  double textWidth(std::string_view text, const TextStyle&) const override {
    // Counts the bytes that begin a UTF-8 character: "Hi there" followed by the two bytes of "ë"
    // is ten bytes but nine characters, so 90 px.
    return 10.0 * static_cast<double>(std::count_if(text.begin(), text.end(), [](char c) {
             return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
           }));
  }
  double textHeight(std::string_view text, const TextStyle& style) const override {
    const double width = textWidth(text, style);
    // 1200 px of text wrapped at 342 px takes four lines, 80 px. Without a positive wrap width it
    // is one line.
    return style.wrapWidth > 0 ? 20.0 * std::max(1.0, std::ceil(width / style.wrapWidth)) : 20.0;
  }
  TargetId createTarget(int, int) override { return kNoTarget; }
  void freeTarget(TargetId) override {}
  bool targetExists(TargetId) const override { return false; }
  void setTarget(TargetId) override {}
  void resetTarget() override {}
  void clearTarget(Colour) override {}
  void drawTarget(TargetId, double, double, double, double, Colour, double) override {}
  bool readTarget(TargetId, Image&) override { return false; }
};

constexpr FontId kFont = 7;

// One frame as the game runs it: the dialogs see input first, then the game, then drawing.
class DialogsTest : public ::testing::Test {
 protected:
  DialogsTest() : dialogs([this](AsyncEvent e) { events.push_back(std::move(e)); }, ids) {
    // The window is twice the GUI size each way, so a mix-up of the two kinds of coordinates would
    // show.
    canvas.resizeWindow(900, 1600);
    canvas.setGuiSize(450, 800);
  }

  void frame() {
    // Taps are fed in window coordinates; the dialogs compare GUI ones, so these are worked out
    // before update().
    input.setPositions(canvas.windowToGuiX(input.pointer().windowX),
                       canvas.windowToGuiY(input.pointer().windowY), 0, 0);
    dialogs.update(input, canvas);
    // Taken after the dialogs had their turn and before endFrame(), which is when the game would
    // look.
    gameSaw = input.pointer();
    gameKeys = input.keysPressed();
    canvas.clear();
    dialogs.draw(canvas, kFont);
    input.endFrame();
  }
  void tapGui(double guiX, double guiY) {
    // Press and release arrive within one frame; the dialogs act on the press.
    input.feedPointerDown(canvas.guiToWindowX(guiX), canvas.guiToWindowY(guiY));
    input.feedPointerUp(canvas.guiToWindowX(guiX), canvas.guiToWindowY(guiY));
  }
  void tapLabel(std::string_view label) {
    const RecordingCanvas::Text* text = canvas.findText(label);
    // A failed assertion leaves only this helper, so the calling test runs on without the tap.
    ASSERT_NE(text, nullptr) << label;
    tapGui(text->x, text->y);  // buttons centre their labels
  }
  void type(const std::string& text) {
    // The last byte stands in for a key code. The cast keeps it positive for "ë", whose last byte
    // is 0xAB, and the text must not be empty.
    input.feedText(text);
    input.feedKey(static_cast<unsigned char>(text.back()));
  }

  RecordingCanvas canvas;
  Input input;
  RequestIds ids;
  std::vector<AsyncEvent> events;
  // Declared after ids and events, which it refers to, so both exist before it and outlive it.
  SystemDialogs dialogs;
  Input::Pointer gameSaw;
  std::vector<int> gameKeys;
};

TEST_F(DialogsTest, TextDialogAnswersWithTheTypedTextInALaterFrame) {
  // Text the game already holds, to show that the dialog's typing is kept apart from it.
  input.typedText() = "game's own";
  const RequestId id = dialogs.askText("Message:", "Hi!");
  EXPECT_TRUE(dialogs.isOpen());
  // Starts the capture with "Hi!", so the keys fed next edit the answer and not the game's text.
  frame();
  EXPECT_TRUE(events.empty());

  // Backspace takes the "!" off the initial text, and the typing continues from "Hi".
  input.feedKey(keys::Backspace);
  type(" there");
  type("ë");
  frame();
  EXPECT_TRUE(gameKeys.empty()) << "the keys went to the dialog";
  EXPECT_EQ(input.typedText(), "game's own");
  ASSERT_NE(canvas.findText("Hi there\xC3\xAB"), nullptr) << "the field shows the answer";
  EXPECT_TRUE(events.empty());

  input.feedKey(keys::Enter);
  frame();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, AsyncKind::Dialog);
  EXPECT_EQ(events[0].id, id);
  EXPECT_EQ(events[0].status, AsyncStatus::Completed);
  EXPECT_EQ(events[0].body, "Hi there\xC3\xAB");
  EXPECT_FALSE(dialogs.isOpen());
  EXPECT_TRUE(gameKeys.empty()) << "Enter answered the dialog, not the game";

  type("z");
  frame();
  EXPECT_EQ(input.typedText(), "game's ownz") << "typing reaches the game again";
}

TEST_F(DialogsTest, EscapeAndCancelAnswerCancelledWithNoText) {
  const RequestId first = dialogs.askText("Room Code or Room Name, Empty for public matchs", "");
  // Both are queued before the first frame, so the second must wait behind the first.
  const RequestId second = dialogs.askText("Message:", "Hi!");
  frame();
  // Typed before the cancel, to show that the event's body stays empty all the same.
  type("AB12C");
  input.feedKey(keys::Escape);
  frame();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, first);
  EXPECT_EQ(events[0].status, AsyncStatus::Cancelled);
  EXPECT_EQ(events[0].body, "");

  EXPECT_TRUE(dialogs.isOpen()) << "the second dialog waited its turn";
  // The frame that closed the first dialog also drew the second, so it can be tapped at once.
  ASSERT_NE(canvas.findText("Hi!"), nullptr) << "and starts from its own initial text";
  tapLabel("Cancel");
  frame();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].id, second);
  EXPECT_EQ(events[1].status, AsyncStatus::Cancelled);
  EXPECT_FALSE(dialogs.isOpen());
}

TEST_F(DialogsTest, ThePressAndTypingUnderADialogAreConsumed) {
  dialogs.showMessage("Not Invited To This Match");
  frame();
  // Window 100, 100 is GUI 50, 50, above the panel, which starts near y = 338.
  input.feedPointerDown(100, 100);  // on the dimmed game, away from the button
  frame();
  EXPECT_FALSE(gameSaw.pressed);
  EXPECT_FALSE(gameSaw.held);
  // No new input: the pointer is still down from before, and that too must stay hidden.
  frame();
  EXPECT_FALSE(gameSaw.held);
  input.feedPointerUp(100, 100);
  type("s");
  frame();
  EXPECT_FALSE(gameSaw.released);
  EXPECT_TRUE(gameKeys.empty());
  EXPECT_EQ(input.typedText(), "");
  EXPECT_TRUE(dialogs.isOpen()) << "a tap off the button does not close it";
  EXPECT_TRUE(events.empty());

  tapLabel("OK");
  frame();
  EXPECT_FALSE(gameSaw.pressed);
  EXPECT_FALSE(dialogs.isOpen());
  frame();
  EXPECT_FALSE(gameSaw.released) << "the release of the OK tap is hidden too";
  EXPECT_TRUE(events.empty()) << "a message box answers nothing";

  tapGui(100, 100);
  frame();
  EXPECT_TRUE(gameSaw.pressed) << "with no dialog the game gets its taps";
}

TEST_F(DialogsTest, ATapCountsOnlyWhereTheDialogWasDrawn) {
  // Another set of dialogs draws the same message, to learn where its OK button lies.
  std::vector<AsyncEvent> unused;
  SystemDialogs twin([&unused](AsyncEvent e) { unused.push_back(std::move(e)); }, ids);
  twin.showMessage("Room not found");
  twin.draw(canvas, kFont);
  // A copy, because the next frame() clears the list the pointer leads into.
  const RecordingCanvas::Text ok = *canvas.findText("OK");

  dialogs.showMessage("Room not found");
  // Same text and same GUI size give the same layout, so this is exactly where the button is about
  // to appear.
  tapGui(ok.x, ok.y);
  frame();
  EXPECT_TRUE(dialogs.isOpen()) << "not drawn yet, so the player cannot have meant it";

  frame();
  // The recorded layout is 450 wide and the layer now 600, so the tap is ignored even though it
  // hits the old button. That frame then draws at the new size, which makes the last tap count.
  canvas.setGuiSize(600, 800);  // before the dialog is drawn again at the new size
  tapGui(ok.x, ok.y);
  frame();
  EXPECT_TRUE(dialogs.isOpen()) << "what the player saw is gone";

  tapLabel("OK");
  frame();
  EXPECT_FALSE(dialogs.isOpen());
}

TEST_F(DialogsTest, DrawsADimmedLayerAPanelAndWrappedTextOnTheGuiLayer) {
  canvas.setLayer(Layer::Room);
  // 1200 px on one line, far wider than the 342 px inside the panel.
  const std::string text(120, 'x');
  dialogs.askText(text, "");
  frame();
  EXPECT_EQ(canvas.layer(), Layer::Room) << "the caller's layer is restored";

  ASSERT_GE(canvas.fills.size(), 2u);
  // Relies on the drawing order: the dimming first, then the panel, then the field and buttons.
  const auto& dim = canvas.fills[0];
  EXPECT_EQ(dim.layer, Layer::Gui);
  EXPECT_EQ(dim.rect.x, 0);
  EXPECT_EQ(dim.rect.y, 0);
  EXPECT_EQ(dim.rect.w, 450);
  EXPECT_EQ(dim.rect.h, 800);
  EXPECT_LT(dim.alpha, 1);
  // The rounded corners reach all four edges, so the fan's bounds are the panel itself: x from
  // 31.5 to 418.5.
  const Rect panel = canvas.fills[1].rect;
  EXPECT_GT(panel.x, 0);
  EXPECT_LT(panel.x + panel.w, 450);

  const RecordingCanvas::Text* prompt = canvas.findText(text);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->layer, Layer::Gui);
  EXPECT_EQ(prompt->style.font, kFont);
  EXPECT_GT(prompt->style.wrapWidth, 0);
  EXPECT_LT(prompt->style.wrapWidth, panel.w);
  // The prompt is drawn at the top of its box, so adding its wrapped height gives the bottom edge.
  const double promptBottom = prompt->y + canvas.textHeight(text, prompt->style);
  EXPECT_GT(canvas.textHeight(text, prompt->style), 20) << "long enough to wrap";
  for (std::string_view label : {"OK", "Cancel"}) {
    const RecordingCanvas::Text* button = canvas.findText(label);
    ASSERT_NE(button, nullptr) << label;
    // A label's y is the middle of its button.
    EXPECT_GT(button->y, promptBottom) << label;
    EXPECT_LT(button->y, panel.y + panel.h) << label;
    EXPECT_EQ(button->style.font, kFont) << label;
  }
}

TEST_F(DialogsTest, ALongAnswerShowsItsEnd) {
  // 63 characters need 630 px. The field is 342 wide and 32 high, its insets take 3 * 8, and the
  // 318 left hold 31 characters: 28 of the "a" and "END".
  dialogs.askText("Message:", std::string(60, 'a') + "END");
  frame();
  const RecordingCanvas::Text* shown = nullptr;
  for (const auto& t : canvas.texts) {
    if (t.text.size() >= 3 && t.text.ends_with("END")) shown = &t;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_LT(shown->text.size(), 63u) << "cut to fit the field";
}

}  // namespace
}  // namespace qv
