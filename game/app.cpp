#include "game/app.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"
#include "game/art/art_kit.h"
#include "game/embedded_services.h"
#include "game/game_info.h"
#include "game/i18n/translator.h"
#include "game/services/analytics.h"
#include "game/history/history_file.h"
#include "game/review/history_list.h"
#include "game/services/screenshot.h"
#include "game/screens/gallery_popups.h"
#include "game/screens/gallery_chat.h"
#include "game/screens/gallery_profile.h"
#include "game/match/match_autoplay.h"
#include "game/online/online_match_report.h"
#include "game/online/online_matchmaking_autoplay.h"
#include "game/online/online_matchmaking_start.h"
#include "game/screens/client_screens.h"
#include "game/screens/gallery_screen.h"
#include "game/ui/screen_names.h"
#include "game/profile/game_init.h"
#include "game/settings.h"
#include "game/window_size.h"

namespace qv::game {
namespace {

GameOptions optionsFor(const CommandLine& line) {
  GameOptions o;
  o.headless = line.headless;
  o.pixels = !line.screenshot.empty();
  o.title = productName();
  o.dataDir = line.dataDir.empty() ? DataFolder::defaultRoot() : std::filesystem::path(line.dataDir);
  o.seed = line.seed;
  o.settings = loadSettings(o.dataDir, line.server);
  // The headless picture keeps its fixed default unless asked for, so that runs compare.
  std::optional<WindowSize> size = line.size;
  if (!size && !line.headless) size = WindowSize_fromSettings(o.settings);
  if (size) {
    o.windowWidth = size->width;
    o.windowHeight = size->height;
  }
  return o;
}

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// With no display a window would open nowhere; a video driver named outright is the caller's
// choice (the dummy one of the tests, a frame buffer).
bool noDisplay() { return !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER"); }

constexpr const char* kNoWindowLine =
    "quorvel: there is no display to open a window on; run with --headless --frames N instead\n";

// The next start opens the window at the size it was left at (out of full screen).
void rememberWindowSize(Game& game) {
  const Canvas& canvas = game.canvas();
  const WindowSize last{canvas.windowedWidth(), canvas.windowedHeight()};
  if (WindowSize_fromSettings(game.settings()) == last) return;
  WindowSize_remember(game.files(), last);
}

void registerFonts(Game& game) {
  Canvas& canvas = game.canvas();
  if (canvas.addTtfFont("engine_ui", game.setting("ui_font"), 22) == kNoFont)
    logLine("app", "the interface font could not be loaded; texts will not show");
  canvas.addTtfFont("engine_ui_bold", game.setting("ui_font_bold"), 22);
}

// The room the command line asked to meet in, once the start-up has signed the player in.
void openOnlineStart(Game& game, const OnlineStart& wanted) {
  auto start = game.create<OnlineMatchmaking_start>(0, 0);
  start->createRoom = wanted.create;
  start->rules = wanted.rules;
  start->maxPlayers = wanted.players;
  start->roomID = wanted.roomID;
}

}  // namespace

int runClient(const CommandLine& line) {
  // A file to replay is checked before anything starts: one that cannot be watched is refused.
  std::optional<history::MatchHistory> replayed;
  if (!line.replay.empty()) {
    auto read = history::ReplayFile_load(line.replay);
    if (!read) {
      std::fprintf(stderr, "quorvel: %s cannot be replayed: %s\n", line.replay.c_str(), read.error().c_str());
      return 1;
    }
    replayed = std::move(read).value();
  }
  // A run without a window makes no sound either (and asks no sound card for one).
  if (line.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!line.headless && noDisplay()) {
    std::fputs(kNoWindowLine, stderr);
    return 2;
  }
  GameOptions options = optionsFor(line);
  // Declared before the game so that it outlives the game's clients of it.
  EmbeddedServices localServices;
  localServices.startIfUnconfigured(options.settings, options.dataDir);
  Game game(options);
  Game::Scope scope(game);
  if (!line.headless && !game.canvas().hasPixels()) {
    std::fputs(kNoWindowLine, stderr);
    return 2;
  }
  registerFonts(game);
  Art_registerAll(game, art::ArtSource::KeptInDataFolder);
  Translator_init();
  if (!line.lang.empty()) Translator_setlanguage(line.lang);
  // Services that serve every screen.
  game.create<Analytics_setCurrentScreen>(0, 0);
  game.create<Screenshot>(0, 0);
  addClientScreens(game);
  Gallery_addPopupPages(game);
  Gallery_addChatPages(game);
  Gallery_addProfilePages(game);
  addGalleryScreen(game);

  // A stage or a room asked for on the command line opens through the start-up, whatever --screen
  // says.
  const bool startStage = line.startRules && line.startStage;
  const bool startsThroughInit = startStage || line.startOnline;
  std::string first = line.screen.empty() || startsThroughInit ? screens::kInit : line.screen;
  if (replayed) {
    auto source = game.create<History_replaySource>(0, 0);
    source->history = std::move(*replayed);
    source->openFirst = source->history.matches.size() == 1;
    first = screens::kHistory;
  }
  if (!game.hasScreen(first)) {
    std::fprintf(stderr, "quorvel: there is no screen '%s'\n", first.c_str());
    return 2;
  }
  if (line.autoplay) game.create<Match_autoplay>(0, 0);
  if (startStage) Game_init_openStage(*line.startRules, *line.startStage);
  if (line.autoplay) game.create<OnlineMatchmaking_autoplay>(0, 0);
  if (line.startOnline) openOnlineStart(game, *line.startOnline);
  if (line.autoplay && line.startOnline) game.create<OnlineMatch_report>(0, 0);
  game.gotoScreen(first);

  if (line.headless && !line.frames) {
    std::fprintf(stderr, "quorvel: --headless needs --frames N\n");
    return 2;
  }
  if (!line.frames) {
    game.run();
  } else if (framesKeepRealTime(line)) {
    game.runFrames(line.frames);
  } else {
    game.stepFrames(*line.frames);
  }

  if (!line.headless) rememberWindowSize(game);
  if (!line.screenshot.empty() && !game.canvas().saveScreenshot(line.screenshot)) {
    std::fprintf(stderr, "quorvel: could not save the screenshot to %s\n", line.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace qv::game
