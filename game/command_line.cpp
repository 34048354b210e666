/*
 * Turns the argument list into a CommandLine, or into an error text that names the offending
 * option. Each argument is looked up first among the plain flags, then among the options that take
 * a value, whose handlers store the value and say whether it is acceptable. Parsing stops at the
 * first error. The values of --start go through parseStart, which hands those with the "online:"
 * prefix to parseOnlineStart; both write to the line only once the whole text has proved valid.
 */
#include "game/command_line.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>

namespace qv::game {
namespace {

// The whole text must be one number from lo to hi, both included. from_chars skips no spaces and
// accepts no plus sign, and it reports overflow through ec. For "12x" it stops at the x, so end
// falls short of the text's end and the number is refused.
template <class T>
std::optional<T> parseNumber(const std::string& text, T lo, T hi) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

// "create:R:N" with R in 0..2 and N in 2..4, or "join:CODE" with a code of letters and digits.
bool parseOnlineStart(const std::string& text, CommandLine& line) {
  OnlineStart start;
  const std::string create = "create:";
  const std::string join = "join:";
  if (text.rfind(create, 0) == 0) {
    // For "create:2:3" this leaves "2:3", split at the first colon into rules 2 and players 3. A
    // further part, as in "2:3:4", makes the players text "3:4", which parseNumber refuses.
    const std::string rest = text.substr(create.size());
    const auto colon = rest.find(':');
    if (colon == std::string::npos) return false;
    const auto rules = parseNumber<int>(rest.substr(0, colon), 0, 2);
    const auto players = parseNumber<int>(rest.substr(colon + 1), 2, 4);
    if (!rules || !players) return false;
    start.create = true;
    start.rules = *rules;
    start.players = *players;
  } else if (text.rfind(join, 0) == 0) {
    start.roomID = text.substr(join.size());
    if (start.roomID.empty()) return false;
    for (char& c : start.roomID) {
      // The cast matters: isalnum and toupper are undefined for a negative char, which a byte
      // outside ASCII can be.
      if (!std::isalnum(static_cast<unsigned char>(c))) return false;
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  } else {
    return false;
  }
  // Reached only with a complete start. When joining, rules and players keep their defaults, as
  // only the room's code was given.
  line.startOnline = start;
  return true;
}

// "vscpu:R:S" with R in 0..2 and S in 1..24, or "online:..." (parseOnlineStart).
bool parseStart(const std::string& text, CommandLine& line) {
  const std::string online = "online:";
  // What follows "online:" is passed on without that prefix, so parseOnlineStart sees "create:..."
  // or "join:...".
  if (text.rfind(online, 0) == 0) return parseOnlineStart(text.substr(online.size()), line);
  const std::string prefix = "vscpu:";
  if (text.rfind(prefix, 0) != 0) return false;
  std::string rest = text.substr(prefix.size());
  auto colon = rest.find(':');
  if (colon == std::string::npos) return false;
  auto rules = parseNumber<int>(rest.substr(0, colon), 0, 2);
  auto stage = parseNumber<int>(rest.substr(colon + 1), 1, 24);
  if (!rules || !stage) return false;
  // Both fields are set together, so a rules number from here comes with its stage.
  line.startRules = rules;
  line.startStage = stage;
  return true;
}

}  // namespace

std::string commandLineUsage() {
  return "usage: quorvel [options]\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "  --data-dir DIR         keep the player's files in DIR\n"
         "  --server URL           reach every online service at URL (default: a local server)\n"
         "  --headless             run without a window\n"
         "  --frames N             run N frames, then exit (as fast as possible, except online:\n"
         "                         with --server or --start online:* they keep 30 a second)\n"
         "  --screenshot FILE      save the last frame as a PNG picture\n"
         "  --screen NAME          open the screen NAME directly (e.g. gallery)\n"
         "  --replay FILE          watch the match (or the matches) of an exported match file\n"
         "  --start vscpu:R:S      deal stage S (1-24) under rules R (0 Draw, 1 Block, 2 All Fives)\n"
         "  --start online:create:R:N  make a public room of rules R for N (2-4) players, print its\n"
         "                         code as 'room CODE' and open its lobby\n"
         "  --start online:join:CODE   open the lobby of the room CODE\n"
         "  --autoplay             the local seat plays by itself and pop-ups are confirmed\n"
         "  --lang en|es|ru        the language of the interface\n"
         "  --seed N               fix the random numbers\n"
         "  --size WxH             the window's size (headless: the picture's), e.g. 900x700\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  CommandLine& line = result.line;
  using Handler = std::function<bool(const std::string&)>;
  // The handlers write through a reference to result.line, so these maps must not outlive this
  // call. Most store the value before judging it: after "--lang fr" the line holds "fr" although
  // the result is an error. A caller must therefore look at error before using the line. When an
  // option is repeated, the later value replaces the earlier one.
  const std::map<std::string, Handler> withValue = {
      {"--data-dir", [&](const std::string& v) { line.dataDir = v; return !v.empty(); }},
      {"--server", [&](const std::string& v) {
         line.server = v;
         return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
       }},
      {"--frames", [&](const std::string& v) { return (line.frames = parseNumber<int>(v, 1, 100'000'000)).has_value(); }},
      {"--screenshot", [&](const std::string& v) { line.screenshot = v; return !v.empty(); }},
      {"--screen", [&](const std::string& v) { line.screen = v; return !v.empty(); }},
      {"--replay", [&](const std::string& v) { line.replay = v; return !v.empty(); }},
      {"--start", [&](const std::string& v) { return parseStart(v, line); }},
      {"--lang", [&](const std::string& v) {
         line.lang = v;
         return v == "en" || v == "es" || v == "ru";
       }},
      {"--size", [&](const std::string& v) { return (line.size = parseWindowSize(v)).has_value(); }},
      {"--seed", [&](const std::string& v) {
         // The full 64-bit range is open to seeds, but "-1" is refused because from_chars takes no
         // minus sign for an unsigned type.
         return (line.seed = parseNumber<std::uint64_t>(v, 0, UINT64_MAX)).has_value();
       }},
  };
  const std::map<std::string, bool*> flags = {
      {"--help", &line.help}, {"--version", &line.version},
      {"--headless", &line.headless}, {"--autoplay", &line.autoplay}};

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A flag takes no value and doesn't end the parsing: after --help, an unknown option still
    // gives an error.
    if (auto f = flags.find(arg); f != flags.end()) {
      *f->second = true;
      continue;
    }
    auto h = withValue.find(arg);
    if (h == withValue.end()) {
      result.error = "unknown option '" + arg + "'";
      return result;
    }
    if (i + 1 >= args.size()) {
      result.error = "option " + arg + " needs a value";
      return result;
    }
    // The next argument is the value whatever it looks like, so "--screen --headless" asks for a
    // screen named "--headless" and sets no flag.
    const std::string& value = args[++i];
    if (!h->second(value)) {
      result.error = "option " + arg + ": '" + value + "' is not acceptable";
      return result;
    }
  }
  // Done after the loop so that the order of --screenshot and --frames doesn't matter; an explicit
  // frame count is kept.
  if (!line.screenshot.empty() && !line.frames) line.frames = 1;
  return result;
}

bool framesKeepRealTime(const CommandLine& line) {
  // This must come first, since a screenshot run may also name a server or an online start.
  if (!line.screenshot.empty()) return false;
  return !line.server.empty() || line.startOnline.has_value();
}

}  // namespace qv::game
