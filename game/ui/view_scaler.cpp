/*
 * Keeps the canvas view matched to the window's proportions through one scaler entity held in a
 * per-game service. The set-up functions create it when needed, store anchor, alignment and mode,
 * and raise a signal; refresh then works out size and offset, and place writes the view. At the
 * start of a frame the scaler refreshes itself if the proportions have changed. Most getters read
 * the canvas view, so they also answer when there is no scaler.
 */
#include "game/ui/view_scaler.h"

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/sys/dialogs.h"
#include "game/ui/browser_window.h"
#include "game/ui/view_sizing.h"

namespace qv::game {
namespace {

ViewScaler& scalerOrNew() {
  Game& game = Game::current();
  // Held by reference, so that the assignment below stores the new scaler in the service itself.
  auto& held = game.service<ViewScalerService>().ViewScaler_Velnar;
  if (!held) held = game.create<ViewScaler>(0, 0);
  return *held;
}

ViewScaler* existingScaler(const char* operation) {
  ViewScaler* scaler = Game::current().service<ViewScalerService>().ViewScaler_Velnar.get();
  if (!scaler) logLine("ui", std::string(operation) + " called with no view scaler set up");
  return scaler;
}

void setUp(double x, double y, int alignH, int alignV, const char* mode) {
  ViewScaler& s = scalerOrNew();
  s.x = x;
  s.y = y;
  s.alignH = alignH;
  s.alignV = alignV;
  s.fixed = mode;
}

const Rect& view() { return Game::current().canvas().view(); }

}  // namespace

void ViewScaler::create() { fixed_value = game().roomWidth() / 2.0; }

void ViewScaler::beginStep() {
  const Canvas& canvas = game().canvas();
  const double k = static_cast<double>(canvas.windowWidth()) / canvas.windowHeight();
  // Exact comparison is enough: an unchanged window divides the same two integers and gives the
  // same double. K_WH starts at 0, which differs from the proportions of a real window.
  if (k != K_WH) refresh();
}

void ViewScaler::signal(int number) {
  switch (number) {
    case kRefresh: refresh(); break;
    case kPlace: place(); break;
    default: break;
  }
}

void ViewScaler::refresh() {
  Canvas& canvas = game().canvas();
  // Stored before the mode is checked, so an unknown mode shows its message once per refresh and
  // not again on every frame.
  K_WH = static_cast<double>(canvas.windowWidth()) / canvas.windowHeight();
  ViewSizingInput in{fixed, zoneW, zoneH, fixed_value, static_cast<double>(game().roomWidth()),
                     static_cast<double>(game().roomHeight()), K_WH};
  auto size = viewSizeFor(in);
  if (!size) {
    logLine("ui", "view scaler: unknown sizing mode '" + fixed + "'");
    game().dialogs().showMessage(kScalerErrorMessage);
    return;
  }
  // The room modes write their result back, so ViewScaler_getFixedValue reports the size in use:
  // 400 for a room 400 wide.
  if (fixed == "roomW") fixed_value = size->width;
  if (fixed == "roomH") fixed_value = size->height;
  W = size->width;
  H = size->height;
  ViewOffset off = viewOffsetFor(alignH, alignV, W, H);
  offsetX = off.x;
  offsetY = off.y;
  place();
}

void ViewScaler::place() {
  Canvas& canvas = game().canvas();
  Rect v = canvas.view();
  // A zone centred on (200, 300) with a 400 x 800 view has the offset (-200, -400), so the view
  // starts at (0, -100).
  v.x = x + offsetX;
  v.y = y + offsetY;
  // W and H are 0 until a refresh has succeeded; until then the view keeps its size and only
  // moves.
  if (W > 0 && H > 0) {
    v.w = W;
    v.h = H;
  }
  canvas.setView(v);
  ViewScaler_browserHook(v.w, v.h);
}

void ViewScaler_roomWidth() {
  setUp(0, 0, 0, 0, "roomW");
  ViewScaler_get()->raise(ViewScaler::kRefresh);
}

void ViewScaler_roomHeight() {
  setUp(0, 0, 0, 0, "roomH");
  ViewScaler_get()->raise(ViewScaler::kRefresh);
}

void ViewScaler_customWidth(double x, double y, int alignH, int alignV, double width) {
  setUp(x, y, alignH, alignV, "customW");
  // setUp has made sure that a scaler exists. The value must be in place before the signal, since
  // the refresh reads it.
  ViewScaler_get()->fixed_value = width;
  ViewScaler_get()->raise(ViewScaler::kRefresh);
}

void ViewScaler_customHeight(double x, double y, int alignH, int alignV, double height) {
  setUp(x, y, alignH, alignV, "customH");
  ViewScaler_get()->fixed_value = height;
  ViewScaler_get()->raise(ViewScaler::kRefresh);
}

void ViewScaler_roomSafeZone() {
  Game& game = Game::current();
  ViewScaler_customSafeZone(game.roomWidth() / 2.0, game.roomHeight() / 2.0, game.roomWidth(),
                            game.roomHeight());
}

void ViewScaler_customSafeZone(double x, double y, double width, double height) {
  // Alignment 1, 1 makes the anchor the centre of the zone.
  setUp(x, y, 1, 1, "safeZone");
  ViewScaler& s = *ViewScaler_get();
  s.zoneW = width;
  s.zoneH = height;
  s.raise(ViewScaler::kRefresh);
}

void ViewScaler_move(double x, double y) {
  if (ViewScaler* s = existingScaler("ViewScaler_move")) {
    s->x = x;
    s->y = y;
    // A move changes neither size nor offset, so placing is enough.
    s->raise(ViewScaler::kPlace);
  }
}

void ViewScaler_resize(double value) {
  if (ViewScaler* s = existingScaler("ViewScaler_resize")) {
    s->fixed_value = value;
    s->raise(ViewScaler::kRefresh);
  }
}

void ViewScaler_align(int alignH, int alignV) {
  if (ViewScaler* s = existingScaler("ViewScaler_align")) {
    s->alignH = alignH;
    s->alignV = alignV;
    // The offsets depend on the alignment and are worked out only in refresh, so placing alone
    // would use the old ones.
    s->raise(ViewScaler::kRefresh);
  }
}

void ViewScaler_refresh() {
  if (ViewScaler* s = existingScaler("ViewScaler_refresh")) s->raise(ViewScaler::kRefresh);
}

void ViewScaler_tellFollowers(const GuiResize& resize) {
  if (!resize.changed()) return;
  Game::current().world().walk([&](Entity& e) {
    // Followers are a separate base class beside Entity, so the cast picks out the entities that
    // have it.
    if (auto* follower = dynamic_cast<ViewScaler_follower*>(&e)) follower->guiResized(resize);
  });
}

Ref<ViewScaler> ViewScaler_get() {
  return Game::current().service<ViewScalerService>().ViewScaler_Velnar;
}

double ViewScaler_getX() {
  ViewScaler* s = ViewScaler_get().get();
  return s ? s->x : 0;
}

double ViewScaler_getY() {
  ViewScaler* s = ViewScaler_get().get();
  return s ? s->y : 0;
}

double ViewScaler_getFixedValue() {
  ViewScaler* s = ViewScaler_get().get();
  return s ? s->fixed_value : 0;
}

double ViewScaler_getLeft() { return view().x; }
double ViewScaler_getTop() { return view().y; }
double ViewScaler_getRight() { return view().x + view().w; }
double ViewScaler_getBottom() { return view().y + view().h; }
double ViewScaler_getWidth() { return view().w; }
double ViewScaler_getHeight() { return view().h; }

double ViewScaler_getAskedWidth() {
  ViewScaler* s = ViewScaler_get().get();
  return s && s->fixed == "safeZone" ? s->zoneW : view().w;
}

double ViewScaler_getAskedHeight() {
  ViewScaler* s = ViewScaler_get().get();
  return s && s->fixed == "safeZone" ? s->zoneH : view().h;
}
double ViewScaler_getCenter() { return view().x + view().w / 2; }
double ViewScaler_getMiddle() { return view().y + view().h / 2; }

}  // namespace qv::game
