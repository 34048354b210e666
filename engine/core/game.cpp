/*
 * Builds a game's canvas and subsystems and runs its frames. Each step takes in scripted and real
 * input, delivers the replies that were waiting, walks the entities through their logic, changes
 * the screen if asked and draws. Replies may come from other threads, so they pass through a queue
 * under a mutex. While a game steps or is being destroyed, it is the current one on its thread.
 */
#include "engine/core/game.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/base/log.h"
#include "engine/core/frame_pacer.h"
#include "engine/gfx/canvas_factory.h"
#include "engine/io/data_folder.h"
#include "engine/net/http_client.h"
#include "engine/sys/audio.h"
#include "engine/sys/clipboard.h"
#include "engine/sys/clock.h"
#include "engine/sys/dialogs.h"
#include "engine/sys/photo_picker.h"
#include "engine/sys/random.h"

namespace qv {
namespace {

thread_local Game* tCurrent = nullptr;

std::unique_ptr<Canvas> makeCanvas(const GameOptions& o) {
  if (o.headless) {
    return o.pixels ? makeSdlHeadlessCanvas(o.windowWidth, o.windowHeight) : makeNullCanvas();
  }
  if (auto window = makeSdlWindowCanvas(o.title, o.windowWidth, o.windowHeight)) return window;
  logLine("game", "no window could be opened; running without a display");
  return makeNullCanvas();
}

}  // namespace

// Keeps the game that was current before, so scopes nest: stepping one game inside another's scope
// gives the outer one back at the end.
Game::Scope::Scope(Game& game) : previous_(tCurrent) { tCurrent = &game; }
Game::Scope::~Scope() { tCurrent = previous_; }

Game& Game::current() {
  if (!tCurrent) {
    logLine("game", "Game::current() called with no game running on this thread");
    std::abort();
  }
  return *tCurrent;
}

Game* Game::currentOrNull() { return tCurrent; }

Game::Game(GameOptions options) : Game(options, nullptr) {}

Game::Game(GameOptions options, std::unique_ptr<Canvas> canvas)
    : options_(std::move(options)), canvas_(std::move(canvas)), world_(this) {
  if (!canvas_) canvas_ = makeCanvas(options_);
  // Covers makeCanvas() coming back empty, since the window size is read from the canvas below.
  if (!canvas_) canvas_ = makeNullCanvas();
  setUpServices();
  current_.name = "";
  current_.width = canvas_->windowWidth();
  current_.height = canvas_->windowHeight();
}

Game::~Game() {
  // Lets code that runs while entities and services go still find this game through
  // Game::current().
  Scope scope(*this);
  world_.clear();
  // Subsystems go in the reverse order of their making: later ones may use earlier ones.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
}

void Game::setUpServices() {
  files_ = std::make_unique<DataFolder>(options_.dataDir.empty() ? DataFolder::defaultRoot()
                                                                 : options_.dataDir);
  clock_ = std::make_unique<Clock>();
  random_ = options_.seed ? std::make_unique<Random>(*options_.seed) : std::make_unique<Random>();
  clipboard_ = std::make_unique<Clipboard>(!options_.headless);
  dialogs_ = std::make_unique<SystemDialogs>(asyncSink(), ids_);
  photoPicker_ = std::make_unique<PhotoPicker>(asyncSink(), ids_, !options_.headless);
  if (options_.withAudio) audio_ = std::make_unique<Audio>();
  if (options_.withHttp) http_ = std::make_unique<HttpClient>(asyncSink(), ids_);
}

HttpClient& Game::http() {
  // Made on first use when withHttp was off: the option decides whether the client exists from the
  // start, not whether it can be had.
  if (!http_) http_ = std::make_unique<HttpClient>(asyncSink(), ids_);
  return *http_;
}

Audio& Game::audio() {
  if (!audio_) audio_ = std::make_unique<Audio>();
  return *audio_;
}

Clipboard& Game::clipboard() { return *clipboard_; }
SystemDialogs& Game::dialogs() { return *dialogs_; }
PhotoPicker& Game::photoPicker() { return *photoPicker_; }
Clock& Game::clock() { return *clock_; }
Random& Game::random() { return *random_; }
DataFolder& Game::files() { return *files_; }

std::string Game::setting(const std::string& key, const std::string& fallback) const {
  auto it = options_.settings.find(key);
  return (it != options_.settings.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

void Game::addScreen(ScreenDef screen) {
  // Copied before the move below takes the definition's contents. Adding a name again replaces the
  // earlier screen.
  std::string name = screen.name;
  screens_[name] = std::move(screen);
}

void Game::gotoScreen(const std::string& name) {
  if (!hasScreen(name)) {
    logLine("game", "unknown screen '" + name + "' requested; staying on the current one");
    return;
  }
  // Noted for changeScreen(), because the caller may be an entity in the middle of a walk. A later
  // request in the same frame replaces this one.
  pendingScreen_ = name;
}

void Game::postAsync(AsyncEvent event) {
  std::lock_guard lock(asyncMutex_);
  asyncPending_.push_back(std::move(event));
}

AsyncSink Game::asyncSink() {
  // The sink holds a plain pointer to the game, so it must not be called once the game is gone.
  return [this](AsyncEvent event) { postAsync(std::move(event)); };
}

void Game::deliverAsync() {
  {
    // Only what was posted before this frame began: a reply posted while the frame runs,
    // even by this frame's own code, waits for the next frame.
    std::lock_guard lock(asyncMutex_);
    // The swap keeps the lock short. Entities then hear the events with the mutex free, so their
    // own postAsync() calls do not deadlock.
    asyncDelivering_.swap(asyncPending_);
  }
  for (const AsyncEvent& event : asyncDelivering_) {
    // One whole walk and purge per event: the first event has gone round before the second starts.
    phase([&event](Entity& e) { e.async(event); });
  }
  asyncDelivering_.clear();
}

void Game::changeScreen() {
  if (!pendingScreen_) return;
  const ScreenDef& next = screens_.at(*pendingScreen_);
  // Reset before the new screen is built, so a gotoScreen() from its build or a screenStart stays
  // pending until the next frame.
  pendingScreen_.reset();
  world_.walk([](Entity& e) {
    if (!e.persistent) e.destroy();
  });
  world_.purge();
  // A copy, so a build that calls addScreen() with this same name does not replace the function it
  // is running from.
  current_ = next;
  // By default the whole room fills the view and one GUI pixel is one room pixel; screens
  // that scale their view set it in their entities' screenStart.
  canvas_->setView({0, 0, static_cast<double>(current_.width), static_cast<double>(current_.height)});
  canvas_->setGuiSize(current_.width, current_.height);
  if (current_.build) current_.build(*this);
  phase([](Entity& e) { e.screenStart(); });
}

void Game::drawFrame() {
  canvas_->beginFrame(background);
  canvas_->setLayer(Layer::Room);
  const std::vector<Entity*>& order = world_.drawOrder();
  // Both passes use one order, and alive() is asked at each entity because an earlier draw may
  // have destroyed it. The purge waits until both are done.
  for (Entity* e : order)
    if (e->alive()) e->draw(*canvas_);
  canvas_->setLayer(Layer::Gui);
  for (Entity* e : order)
    if (e->alive()) e->drawGui(*canvas_);
  // Drawn after the entities, so an open dialog lies on top of the GUI.
  dialogs_->draw(*canvas_, canvas_->findFont("engine_ui"));
  canvas_->endFrame();
  world_.purge();
}

void Game::step() {
  Scope scope(*this);
  auto started = std::chrono::steady_clock::now();

  script_.apply(input_, *canvas_);
  // A closed window does not cut the frame short; the loops check quitting_ before the next one.
  if (!canvas_->pumpEvents(input_)) quitting_ = true;
  const Input::Pointer& p = input_.pointer();
  // Uses the view and GUI size the last frame left. A screen change later in this step counts for
  // the pointer from the next frame.
  input_.setPositions(canvas_->windowToGuiX(p.windowX), canvas_->windowToGuiY(p.windowY),
                      canvas_->windowToRoomX(p.windowX), canvas_->windowToRoomY(p.windowY));
  dialogs_->update(input_, *canvas_);

  deliverAsync();
  // After the delivery, so that a drop or a chooser's answer reaches the entities next frame.
  for (const std::string& path : input_.droppedFiles()) photoPicker_->dropped(path);
  photoPicker_->poll();
  phase([](Entity& e) { e.beginStep(); });
  world_.tickTimers();
  world_.purge();
  phase([](Entity& e) { e.step(); });
  phase([](Entity& e) { e.endStep(); });
  world_.advanceFrames();
  changeScreen();
  drawFrame();

  input_.endFrame();
  ++frame_;
  lastFrameMicros_ =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
}

void Game::stepFrames(int frames) {
  // No pacing here: frames follow one another as fast as they run.
  for (int i = 0; i < frames && !quitting_; ++i) step();
}

void Game::run() { runFrames(std::nullopt); }

void Game::runFrames(std::optional<int> frames) {
  FramePacer pacer(std::chrono::steady_clock::now(), kFramesPerSecond);
  for (int i = 0; !quitting_ && (!frames || i < *frames); ++i) {
    step();
    // A due time already past makes this return at once, so a slow frame is followed directly by
    // the next.
    std::this_thread::sleep_until(pacer.afterFrame(std::chrono::steady_clock::now()));
  }
}

}  // namespace qv
