// Start-up of the client as a player meets it: a `quorvel --headless` process started anew for
// every repetition, timed from its start to the moment the main menu opens for a player whose
// profile exists, and to the moment the player is signed in (the user id known) against the
// embedded server. Both moments are the client's own records: the screen view and the "login"
// event it appends to analytics.log, each with the wall-clock time in milliseconds. The menu's
// screen view is written as its entities are made, in the frame that then draws the menu first.
// The peak resident memory comes from the kernel's accounting of the finished child.
//
//   build/bench/bench_startup [--benchmark_repetitions=N]        (default 10, median reported)
//   QUORVEL=/path/to/quorvel build/bench/bench_startup          (another client than the build's)
//   QUORVEL_BENCH_SCREENSHOT=1 build/bench/bench_startup        (draw real pixels, as for a PNG)
//
// A data folder is made once and carried through a first run beforehand (--autoplay), which
// makes the profile ("myProfile.data"), so each timed start finds it and the files an earlier
// start left behind. Headless frames are not paced, so a timed client is given frames enough and
// stopped as soon as both moments are on record; its time is its figure, not its frame count.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string clientPath() {
  const char* chosen = std::getenv("QUORVEL");
  return chosen != nullptr && *chosen != '\0' ? chosen : QUORVEL_CLIENT_PATH;
}

bool withPixels() {
  const char* chosen = std::getenv("QUORVEL_BENCH_SCREENSHOT");
  return chosen != nullptr && *chosen == '1';
}

struct Finished {
  bool ok = false;
  double startedMs = 0;  // wall clock, milliseconds since the epoch
  double seconds = 0;
  double peakMegabytes = 0;
};

double wallClockMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}

std::uintmax_t sizeOf(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

constexpr const char* kMenuOpened = "\"screen_name\":\"MainMenu\"";
constexpr const char* kSignedIn = "\"event\":\"login\"";

// The time of the first line holding `marker` written after `from` bytes of the log.
std::optional<double> loggedAtMs(const std::string& log, std::uintmax_t from, const std::string& marker) {
  std::ifstream in(log);
  in.seekg(static_cast<std::streamoff>(from));
  for (std::string line; std::getline(in, line);) {
    if (line.find(marker) == std::string::npos) continue;
    const std::size_t at = line.find("\"time\":");
    if (at == std::string::npos) return std::nullopt;
    return std::stod(line.substr(at + 7));
  }
  return std::nullopt;
}

// Runs the client with these arguments, its output thrown away, and waits for it; with `enough`,
// it is stopped as soon as `enough()` holds (it is asked again every millisecond).
Finished runClient(const std::vector<std::string>& args, const std::function<bool()>& enough = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const double startedMs = wallClockMs();
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  bool stopped = false;
  for (;;) {
    const pid_t waited = wait4(child, &status, enough ? WNOHANG : 0, &usage);
    if (waited == child) break;
    if (waited < 0) return {};
    if (!stopped && enough()) {
      stopped = kill(child, SIGKILL) == 0;
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Finished done;
  done.startedMs = startedMs;
  done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  done.ok = stopped || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
  done.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return done;
}

class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Enough frames for the sign-in to complete however fast they run; the client is stopped sooner.
constexpr const char* kTimedFrames = "200000";

void BM_StartupToMainMenu(benchmark::State& state) {
  static DataFolder folder;
  static bool prepared = false;
  const std::string client = clientPath();
  if (folder.path().empty()) {
    state.SkipWithError("no temporary data folder could be made");
    return;
  }
  if (!prepared) {
    prepared = true;
    if (!runClient({client, "--headless", "--autoplay", "--frames", "30000", "--data-dir", folder.path()}).ok) {
      state.SkipWithError(("the first run of " + client + " failed").c_str());
      return;
    }
  }
  if (!std::filesystem::exists(folder.path() + "/myProfile.data")) {
    state.SkipWithError(("the first run of " + client + " left no profile").c_str());
    return;
  }
  std::vector<std::string> args{client, "--headless", "--frames", kTimedFrames, "--data-dir", folder.path()};
  if (withPixels()) {
    args.push_back("--screenshot");
    args.push_back(folder.path() + "/bench-shot.png");
  }
  const std::string log = folder.path() + "/analytics.log";
  double peak = 0;
  double signedIn = 0;
  double afterMenu = 0;
  for (auto _ : state) {
    const std::uintmax_t logged = sizeOf(log);
    std::optional<double> opened;
    std::optional<double> known;
    const Finished run = runClient(args, [&] {
      if (!opened) opened = loggedAtMs(log, logged, kMenuOpened);
      if (!known) known = loggedAtMs(log, logged, kSignedIn);
      return opened && known;
    });
    if (!run.ok || !opened || !known) {
      const char* what = !run.ok ? " failed" : !opened ? " never opened the main menu" : " never signed in";
      state.SkipWithError(("a timed run of " + client + what).c_str());
      return;
    }
    // The client's clock counts whole milliseconds: never less than nothing.
    state.SetIterationTime(std::max(0.0, *opened - run.startedMs) / 1000.0);
    signedIn = std::max(0.0, *known - run.startedMs);
    afterMenu = *known - *opened;
    peak = std::max(peak, run.peakMegabytes);
  }
  state.counters["signed_in_ms"] = signedIn;
  state.counters["signed_in_after_menu_ms"] = afterMenu;
  state.counters["peak_rss_MB"] = peak;
}

}  // namespace

BENCHMARK(BM_StartupToMainMenu)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
