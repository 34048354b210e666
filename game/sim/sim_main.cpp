// quorvel-sim: self-play from the command line, printing the totals as one JSON object.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "game/history/match_history.h"
#include "game/sim/match_recorder.h"
#include "game/sim/self_play.h"

namespace {

// Goes to stderr with status 2 after a rejected command line, and to stdout with status 0 for
// --help.
constexpr const char* kUsage =
    "usage: quorvel-sim --rules 0|1|2 --players 2|3|4 --matches N --seed S [--check-documents] [--record FILE]\n"
    "  Plays N matches with every seat played by the CPU and prints the totals as JSON.\n"
    "  --rules 0 Draw, 1 Block, 2 All Fives; the same seed gives the same totals on every run.\n"
    "  --check-documents  also builds and reads back every game document and counts invalid ones.\n"
    "  --record FILE      also writes the matches (at most 200) to FILE, to be watched with quorvel --replay FILE.\n"
    "  --data-dir DIR     accepted like every Quorvel program; the simulator keeps no files.\n";

// Gives a value only when the whole text is one number within low..high. from_chars stops at the
// first character it can't use, so "2x" is caught by comparing `end` with the end of the text.
// Empty text and values too large for T come back as errors, and a minus sign is refused when T is
// unsigned.
template <class T>
std::optional<T> number(std::string_view text, T low, T high) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

struct Arguments {
  qv::sim::SelfPlayOptions options;
  // Empty means no recording; parse refuses an empty file name, so the two can't be confused.
  std::string record;
  bool help = false;
  bool version = false;
};

// Returns nothing once it has printed the reason on stderr. --help and --version return at once
// and so need none of the four required flags, but a bad argument before them still fails first.
std::optional<Arguments> parse(int argc, char** argv) {
  Arguments args;
  bool haveRules = false, havePlayers = false, haveMatches = false, haveSeed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      args.help = true;
      return args;
    }
    if (flag == "--version") {
      args.version = true;
      return args;
    }
    if (flag == "--check-documents") {
      args.options.checkDocuments = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "quorvel-sim: %s needs a value\n", argv[i]);
      return std::nullopt;
    }
    // Moves past the value, so in the messages below argv[i - 1] is the flag and argv[i] its
    // value. Whatever stands here is taken as the value: "--rules --help" fails as a bad number.
    const std::string_view value = argv[++i];
    bool ok = true;
    if (flag == "--rules") {
      const auto r = number<int>(value, 0, 2);
      ok = haveRules = r.has_value();
      // The number becomes the enum value unchanged, so the range 0 to 2 and the usage text must
      // stay in step with rules::Rules.
      if (r) args.options.rules = static_cast<qv::rules::Rules>(*r);
    } else if (flag == "--players") {
      const auto p = number<int>(value, 2, 4);
      ok = havePlayers = p.has_value();
      if (p) args.options.players = *p;
    } else if (flag == "--matches") {
      const auto n = number<long long>(value, 0, 1'000'000'000'000LL);
      ok = haveMatches = n.has_value();
      if (n) args.options.matches = *n;
    } else if (flag == "--seed") {
      const auto s = number<std::uint64_t>(value, 0, UINT64_MAX);
      ok = haveSeed = s.has_value();
      if (s) args.options.seed = *s;
    } else if (flag == "--record") {
      ok = !value.empty();
      args.record = std::string(value);
      // An observer is handed documents only when they are checked, so recording turns the check
      // on; invalid documents then count towards the exit status too.
      args.options.checkDocuments = true;
    } else if (flag != "--data-dir") {
      std::fprintf(stderr, "quorvel-sim: unknown option %s\n", argv[i - 1]);
      return std::nullopt;
    }
    if (!ok) {
      std::fprintf(stderr, "quorvel-sim: bad value for %s: %s\n", argv[i - 1], argv[i]);
      return std::nullopt;
    }
  }
  if (!haveRules || !havePlayers || !haveMatches || !haveSeed) {
    std::fprintf(stderr, "quorvel-sim: --rules, --players, --matches and --seed are all needed\n");
    return std::nullopt;
  }
  // Tested after the loop because --matches may follow --record.
  if (!args.record.empty() && args.options.matches > static_cast<long long>(qv::history::kHistoryKept)) {
    std::fprintf(stderr, "quorvel-sim: --record keeps at most %zu matches\n", qv::history::kHistoryKept);
    return std::nullopt;
  }
  return args;
}

// One match as a match file; several as a list, newest first, in the history's form.
bool writeRecord(const std::string& path, const std::vector<qv::history::MatchRecord>& matches) {
  nlohmann::json out;
  if (matches.size() == 1) {
    out = qv::history::MatchRecord_toJson(matches.front());
  } else {
    qv::history::MatchHistory list;
    for (const auto& match : matches) qv::history::MatchHistory_add(list, match);
    out = qv::history::MatchHistory_toJson(list);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.dump(1) << "\n";
  // Closing flushes what is still buffered, so a write that fails only at that point still shows
  // in the state returned.
  file.close();
  return static_cast<bool>(file);
}

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = parse(argc, argv);
  if (!args) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (args->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args->version) {
    std::printf("quorvel-sim %s\n", QUORVEL_VERSION);
    return 0;
  }
  // Unlike the system clock behind nowMs(), the steady clock does not jump when the time is set.
  // The span measured includes writing the record.
  const auto start = std::chrono::steady_clock::now();
  qv::sim::MatchRecorder recorder(nowMs());
  const qv::sim::SelfPlayTotals totals =
      qv::sim::SelfPlay_run(args->options, args->record.empty() ? nullptr : &recorder);
  if (!args->record.empty() && !writeRecord(args->record, recorder.matches())) {
    std::fprintf(stderr, "quorvel-sim: could not write %s\n", args->record.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // Keeps the keys in the order they are added, where plain nlohmann::json would sort them.
  nlohmann::ordered_json out;
  out["matches"] = totals.matches;
  out["moves"] = totals.moves;
  out["draws"] = totals.draws;
  out["passes"] = totals.passes;
  out["blocked"] = totals.blocked;
  out["rounds"] = totals.rounds;
  // Cut to the seats that played: two players give two entries. parse holds players to 2..4.
  out["wins_by_seat"] = std::vector<long long>(totals.wins_by_seat.begin(), totals.wins_by_seat.begin() + args->options.players);
  out["avg_winner_points"] = totals.avgWinnerPoints();
  out["invalid_documents"] = totals.invalid_documents;
  if (totals.unfinished > 0) out["unfinished"] = totals.unfinished;
  // This and the rate below vary between runs of the same seed, so leave them out when comparing
  // outputs.
  out["seconds"] = seconds;
  out["matches_per_second"] = seconds > 0 ? static_cast<double>(totals.matches) / seconds : 0.0;
  std::printf("%s\n", out.dump().c_str());
  // Invalid documents give status 1 even though the totals were printed.
  return totals.invalid_documents == 0 ? 0 : 1;
}
