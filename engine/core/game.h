#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/async_event.h"
#include "engine/base/input.h"
#include "engine/core/input_script.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/gfx/canvas.h"

namespace qv {

class HttpClient;
class Audio;
class Clipboard;
class SystemDialogs;
class PhotoPicker;
class Clock;
class Random;
class DataFolder;

struct GameOptions {
  bool headless = false;
  // Headless only: draw into an off-screen surface (for screenshots) instead of the null canvas.
  bool pixels = false;
  int windowWidth = 450;
  int windowHeight = 800;
  std::string title = "Quorvel";
  std::filesystem::path dataDir;  // empty: the default data folder
  std::optional<std::uint64_t> seed;
  nlohmann::json settings = nlohmann::json::object();
  // Tests that only need the logic leave these off.
  bool withHttp = true;
  bool withAudio = true;
};

// One running client: its world, screens, input, canvas, services, settings, data folder and
// random numbers. There is no other global state, so several games can live in one process
// and be stepped in turn; Game::current() is the one stepping now on this thread.
class Game {
 public:
  static constexpr int kFramesPerSecond = 30;

  explicit Game(GameOptions options = {});
  // With a canvas of the caller's (tests).
  Game(GameOptions options, std::unique_ptr<Canvas> canvas);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The game that is stepping, creating or running on this thread. Calling it with none is a
  // programming error and aborts with a log line.
  static Game& current();
  static Game* currentOrNull();

  // Makes this game current on this thread for the lifetime of the scope.
  class Scope {
   public:
    explicit Scope(Game& game);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Game* previous_;
  };

  World& world() { return world_; }
  Input& input() { return input_; }
  InputScript& script() { return script_; }
  Canvas& canvas() { return *canvas_; }
  HttpClient& http();
  Audio& audio();
  Clipboard& clipboard();
  SystemDialogs& dialogs();
  // Files dropped onto the window reach it by themselves, as picks nobody asked for.
  PhotoPicker& photoPicker();
  Clock& clock();
  Random& random();
  DataFolder& files();
  RequestIds& requestIds() { return ids_; }
  const GameOptions& options() const { return options_; }
  const nlohmann::json& settings() const { return options_.settings; }
  // A setting's text, or `fallback` when absent or not text.
  std::string setting(const std::string& key, const std::string& fallback = "") const;

  // A per-game instance of T, made on first use (from Game& when T takes one). This is how
  // subsystems keep the state the rest of the game reaches through Game::current().
  template <class T>
  T& service();

  template <class T, class... Args>
  Ref<T> create(double x, double y, Args&&... args) {
    return world_.create<T>(x, y, std::forward<Args>(args)...);
  }

  // --- screens ---
  void addScreen(ScreenDef screen);
  bool hasScreen(const std::string& name) const { return screens_.count(name) != 0; }
  // Takes effect at the end of this frame's step phase.
  void gotoScreen(const std::string& name);
  const ScreenDef& screen() const { return current_; }
  int roomWidth() const { return current_.width; }
  int roomHeight() const { return current_.height; }
  Colour background = Colour::rgb(20, 24, 28);

  // --- async ---
  // Thread-safe; the event reaches every entity in a later frame.
  void postAsync(AsyncEvent event);
  AsyncSink asyncSink();

  // --- the loop ---
  // One whole frame in the order: input, async replies, begin step, timers, step, end step,
  // screen change, room drawing, GUI drawing.
  void step();
  void stepFrames(int frames);
  // Real time at 30 frames per second until quit() or the window closes.
  void run();
  // The same, ending also after `frames` frames when given.
  void runFrames(std::optional<int> frames);
  void quit() { quitting_ = true; }
  bool quitting() const { return quitting_; }
  std::uint64_t frame() const { return frame_; }
  // CPU time of the last frame's step and draw, in microseconds.
  double lastFrameMicros() const { return lastFrameMicros_; }

 private:
  struct ServiceHolder {
    virtual ~ServiceHolder() = default;
  };
  template <class T>
  struct ServiceOf : ServiceHolder {
    template <class... A>
    explicit ServiceOf(A&&... a) : value(std::forward<A>(a)...) {}
    T value;
  };

  void setUpServices();
  void deliverAsync();
  void changeScreen();
  void drawFrame();
  template <class F>
  void phase(F&& f) {
    world_.walk(f);
    world_.purge();
  }

  GameOptions options_;
  RequestIds ids_;
  // Before every subsystem: their threads (HTTP, dialogs, the picker) may post a reply until
  // they have stopped, which happens as they are destroyed, so the queue must outlive them.
  std::mutex asyncMutex_;
  std::vector<AsyncEvent> asyncPending_;
  std::vector<AsyncEvent> asyncDelivering_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<DataFolder> files_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<SystemDialogs> dialogs_;
  std::unique_ptr<PhotoPicker> photoPicker_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<HttpClient> http_;
  std::map<std::type_index, std::unique_ptr<ServiceHolder>> services_;
  std::vector<std::type_index> serviceOrder_;
  Input input_;
  InputScript script_;
  World world_;  // last member: entities go before the services they use

  std::map<std::string, ScreenDef> screens_;
  ScreenDef current_;
  std::optional<std::string> pendingScreen_;

  std::uint64_t frame_ = 0;
  bool quitting_ = false;
  double lastFrameMicros_ = 0;
};

template <class T>
T& Game::service() {
  auto key = std::type_index(typeid(T));
  auto it = services_.find(key);
  if (it == services_.end()) {
    std::unique_ptr<ServiceHolder> holder;
    if constexpr (std::is_constructible_v<T, Game&>) {
      holder = std::make_unique<ServiceOf<T>>(*this);
    } else {
      holder = std::make_unique<ServiceOf<T>>();
    }
    it = services_.emplace(key, std::move(holder)).first;
    serviceOrder_.push_back(key);
  }
  return static_cast<ServiceOf<T>*>(it->second.get())->value;
}

}  // namespace qv
