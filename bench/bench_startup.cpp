// Start-up of the client as a player meets it: a whole `quorvel --headless` process, from its
// start to the end of the first frame that draws the main menu (its second: the start-up
// screen waits one frame) for a player whose profile exists. The process is started anew for every repetition and timed from outside; the peak
// resident memory comes from the kernel's accounting of the finished child.
//
//   build/bench/bench_startup [--benchmark_repetitions=N]        (default 10, median reported)
//   QUORVEL=/path/to/quorvel build/bench/bench_startup          (another client than the build's)
//   QUORVEL_BENCH_SCREENSHOT=1 build/bench/bench_startup        (draw real pixels, as for a PNG)
//
// The figure includes the process's exit after that frame; a data folder is made once and
// carried through a first run beforehand, so each timed start finds its profile and the files
// an earlier start left behind.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
  double seconds = 0;
  double peakMegabytes = 0;
};

// Runs the client with these arguments, its output thrown away, and waits for it.
Finished runClient(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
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
    if (!runClient({client, "--headless", "--autoplay", "--frames", "300", "--data-dir", folder.path()}).ok) {
      state.SkipWithError(("the first run of " + client + " failed").c_str());
      return;
    }
  }
  std::vector<std::string> args{client, "--headless", "--frames", "2", "--data-dir", folder.path()};
  if (withPixels()) {
    args.push_back("--screenshot");
    args.push_back(folder.path() + "/bench-shot.png");
  }
  double peak = 0;
  for (auto _ : state) {
    const Finished run = runClient(args);
    if (!run.ok) {
      state.SkipWithError(("a timed run of " + client + " failed").c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMegabytes);
  }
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
