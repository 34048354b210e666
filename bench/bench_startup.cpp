// Start-up of the client as a player meets it: a `quorvel --headless` process started anew for
// every repetition, timed from its start to the moment the main menu opens for a player whose
// profile exists. That moment is the client's own record of it: the screen view it appends to
// analytics.log (with the wall-clock time in milliseconds) as the menu's entities are made, in
// the frame that then draws the menu first. The peak resident memory comes from the kernel's
// accounting of the finished child; `whole_process_ms` is the process from start to exit.
//
//   build/bench/bench_startup [--benchmark_repetitions=N]        (default 10, median reported)
//   QUORVEL=/path/to/quorvel build/bench/bench_startup          (another client than the build's)
//   QUORVEL_BENCH_SCREENSHOT=1 build/bench/bench_startup        (draw real pixels, as for a PNG)
//
// A data folder is made once and carried through a first run beforehand (--autoplay), so each
// timed start finds its profile and the files an earlier start left behind. A client whose first
// run leaves no profile ("myProfile.data") is timed opening the menu with --screen MainMenu, and
// the figure's label says so.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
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

// The time of the first main-menu screen view written after `from` bytes of the log.
std::optional<double> mainMenuOpenedMs(const std::string& log, std::uintmax_t from) {
  std::ifstream in(log);
  in.seekg(static_cast<std::streamoff>(from));
  const std::string marker = "\"screen_name\":\"MainMenu\"";
  for (std::string line; std::getline(in, line);) {
    if (line.find(marker) == std::string::npos) continue;
    const std::size_t at = line.find("\"time\":");
    if (at == std::string::npos) return std::nullopt;
    return std::stod(line.substr(at + 7));
  }
  return std::nullopt;
}

// Runs the client with these arguments, its output thrown away, and waits for it.
Finished runClient(const std::vector<std::string>& args) {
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
  if (wait4(child, &status, 0, &usage) != child) return {};
  Finished done;
  done.startedMs = startedMs;
  done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  done.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

void BM_StartupToMainMenu(benchmark::State& state) {
  static DataFolder folder;
  static bool prepared = false;
  const std::string client = clientPath();
  if (folder.path().empty()) {
    state.SkipWithError("no temporary data folder could be made");
    return;
  }
  // A first run: it makes the profile (and whatever else a first start leaves behind).
  if (!prepared) {
    prepared = true;
    if (!runClient({client, "--headless", "--autoplay", "--frames", "30000", "--data-dir", folder.path()}).ok) {
      state.SkipWithError(("the first run of " + client + " failed").c_str());
      return;
    }
  }
  std::vector<std::string> args{client, "--headless", "--frames", "2", "--data-dir", folder.path()};
  const bool profiled = std::filesystem::exists(folder.path() + "/myProfile.data");
  if (!profiled) {
    args.push_back("--screen");
    args.push_back("MainMenu");
  }
  state.SetLabel(profiled ? "profile made by the first run" : "no profile after the first run: --screen MainMenu");
  if (withPixels()) {
    args.push_back("--screenshot");
    args.push_back(folder.path() + "/bench-shot.png");
  }
  const std::string log = folder.path() + "/analytics.log";
  double peak = 0;
  double whole = 0;
  for (auto _ : state) {
    const std::uintmax_t logged = sizeOf(log);
    const Finished run = runClient(args);
    const std::optional<double> opened = mainMenuOpenedMs(log, logged);
    if (!run.ok || !opened) {
      state.SkipWithError(("a timed run of " + client + (run.ok ? " never opened the main menu" : " failed")).c_str());
      return;
    }
    // The client's clock counts whole milliseconds: never less than nothing.
    state.SetIterationTime(std::max(0.0, *opened - run.startedMs) / 1000.0);
    peak = std::max(peak, run.peakMegabytes);
    whole = std::max(whole, run.seconds * 1000.0);
  }
  state.counters["peak_rss_MB"] = peak;
  state.counters["whole_process_ms"] = whole;
}

}  // namespace

BENCHMARK(BM_StartupToMainMenu)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
