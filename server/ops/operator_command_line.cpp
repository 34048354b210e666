/*
 * Runs get, set and scores from the command line, with a server using the data folder or not.
 * Arguments are parsed against a table of command shapes, made into a request and checked, and
 * only then is the folder locked. The lock's state picks the route: the command runs in this
 * process when the lock is held, or goes to the running server's socket when the folder is in use.
 * The result is printed as JSON on stdout; failures go to stderr, with exit status 2 for a bad
 * command line and 1 otherwise.
 */
#include "server/ops/operator_command_line.h"

#include "engine/net/json_reader.h"
#include "server/core/folder_lock.h"
#include "server/data_folder.h"
#include "server/ops/operator_client.h"
#include "server/ops/score_commands.h"
#include "server/ops/stopped_server.h"
#include "server/rtdb/db_path.h"
#include "server/rtdb/instance.h"
#include "server/rtdb/rtdb_http.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::server {

const char* const kOperatorUsage =
    "operator commands, for the owner of the data folder, with the server running or not:\n"
    "  quorvel-server get PATH [--instance main|games] --data-dir DIR\n"
    "      prints the JSON value at PATH (null when nothing is there)\n"
    "  quorvel-server set PATH JSON [--instance main|games] --data-dir DIR\n"
    "      writes JSON at PATH (through the running server when one holds DIR)\n"
    "  quorvel-server scores [--period WEEK|MONTH|TOTAL] [--country CC] [--limit N] --data-dir DIR\n"
    "      prints the ranking (default WEEK, worldwide) as a JSON array of rows, best first:\n"
    "      the first N places (default 100, at most 5000); CC is two or three letters A-Z\n";

namespace {

constexpr auto kReplyTimeout = std::chrono::seconds(30);
constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

// What a command takes on its command line besides --data-dir.
struct CommandShape {
  std::string_view name;
  std::size_t positional;
  const char* positionalNeed;  // the complaint when their count is wrong
  std::vector<std::string_view> options;
};

const std::vector<CommandShape>& commandShapes() {
  // Both isOperatorCommand and parseArguments go by these rows. A new command also needs a branch
  // in requestOf, which treats each name other than scores as a database request.
  static const std::vector<CommandShape> shapes = {
      {"get", 1, "needs one PATH", {"--instance"}},
      {"set", 2, "needs a PATH and a JSON value", {"--instance"}},
      {"scores", 0, "takes no PATH", {"--period", "--country", "--limit"}},
  };
  return shapes;
}

// Null for an unknown name; the pointer stays good because the table is static.
const CommandShape* shapeOf(std::string_view command) {
  for (const CommandShape& shape : commandShapes()) {
    if (shape.name == command) return &shape;
  }
  return nullptr;
}

struct OperatorArguments {
  std::string command;
  std::vector<std::string> positional;
  // The transparent std::less<> lets option look up a string_view without building a string.
  std::map<std::string, std::string, std::less<>> options;  // by flag, "--instance" ...
  std::string dataDir;

  std::string option(std::string_view flag, std::string fallback) const {
    const auto it = options.find(flag);
    return it == options.end() ? std::move(fallback) : it->second;
  }
};

int complain(int code, const std::string& text) {
  std::fprintf(stderr, "quorvel-server %s\n", text.c_str());
  return code;
}

// why must come in empty: each refusal fills it, and at the end its emptiness decides whether the
// arguments are good.
std::optional<OperatorArguments> parseArguments(int argc, char** argv, std::string& why) {
  OperatorArguments a;
  a.command = argv[1];
  // Dereferenced unchecked, so the caller must first have got true from isOperatorCommand, which
  // also ensures that argv[1] exists.
  const CommandShape& shape = *shapeOf(a.command);
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool takesIt = arg == "--data-dir" || std::find(shape.options.begin(),
                                                          shape.options.end(),
                                                          arg) != shape.options.end();
    if (takesIt) {
      if (i + 1 >= argc) {
        why = arg + " needs a value";
        return std::nullopt;
      }
      (arg == "--data-dir" ? a.dataDir : a.options[arg]) = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      // Only a double dash marks an option, so a negative number such as -5 stays a positional
      // JSON value.
      why = "unknown option " + arg;
      return std::nullopt;
    } else {
      a.positional.push_back(arg);
    }
  }
  // The count must match exactly, so a JSON value that the shell split at its spaces is refused,
  // not cut short.
  if (a.positional.size() != shape.positional) {
    why = shape.positionalNeed;
  } else if (a.dataDir.empty()) {
    why = "needs --data-dir DIR";
  }
  if (!why.empty()) return std::nullopt;
  return a;
}

Result<OperatorRequest> databaseRequestOf(const OperatorArguments& a) {
  const std::string instance = a.option("--instance", "main");
  if (!instanceNamed(instance)) return failure("--instance must be main or games");
  const Result<DbPath> path = DbPath::parse(a.positional[0], false);
  if (!path) return failure("bad path " + a.positional[0] + ": " + path.error());
  // The path travels as the text that was typed; the parsed form serves only the checks here.
  OperatorRequest request{a.command, {{"instance", instance}, {"path", a.positional[0]}}};
  if (a.command == "set") {
    if (path->isRoot()) return failure("bad path: set needs a location below the root");
    JsonRead value = qv::readJson(a.positional[1], {.maxBytes = RtdbHttp::kMaxWriteBytes,
                                                    .maxDepth = kMaxDbDepth + 2});
    if (!value.value) return failure("bad JSON value: " + value.why);
    request.args["value"] = std::move(*value.value);
  }
  return request;
}

Result<OperatorRequest> scoresRequestOf(const OperatorArguments& a) {
  OperatorRequest request{a.command, Json::object()};
  // Options that were not given stay out of the request, which leaves their defaults to the query.
  if (const auto period = a.options.find("--period"); period != a.options.end()) {
    request.args["period"] = period->second;
  }
  if (const auto country = a.options.find("--country"); country != a.options.end()) {
    request.args["country"] = country->second;
  }
  if (const auto limit = a.options.find("--limit"); limit != a.options.end()) {
    const std::string& text = limit->second;
    std::size_t n = 0;
    // "20" gives 20, while "20x" stops before the end of the text and gives 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Out of range or not a number: left at 0, which the query refuses with its range.
    request.args["limit"] = ec == std::errc() && end == text.data() + text.size() ? n : 0;
  }
  // Built only for its checks; the request carries the arguments, not the query.
  if (Result<ScoresQuery> query = scoresQueryOf(request.args); !query) return query.failed();
  return request;
}

// The request, checked here as well as by the server so a mistake is told before anything runs.
Result<OperatorRequest> requestOf(const OperatorArguments& a) {
  return a.command == "scores" ? scoresRequestOf(a) : databaseRequestOf(a);
}

}  // namespace

bool isOperatorCommand(int argc, char** argv) {
  return argc >= 2 && shapeOf(argv[1]) != nullptr;
}

int runOperatorCommand(int argc, char** argv) {
  std::string why;
  const auto args = parseArguments(argc, argv, why);
  if (!args) return complain(kBadCommandLine, std::string(argv[1]) + ": " + why);
  const Result<OperatorRequest> request = requestOf(*args);
  if (!request) return complain(kBadCommandLine, args->command + ": " + request.error());
  const std::filesystem::path dataDir = args->dataDir;
  std::error_code ec;
  // The error_code overload keeps a failed lookup from throwing, so it ends in the same refusal as
  // a missing folder.
  if (!std::filesystem::is_directory(dataDir, ec)) {
    return complain(kFailed, args->command + ": no data folder at " + dataDir.string());
  }

  // A named local, so it lives until the function returns and spans the whole of
  // runOnStoppedServer. Taken after the checks, so a mistyped command does not compete for the
  // folder.
  const FolderLock lock = FolderLock::take(dataDir);
  // A placeholder that is replaced in both cases that go on.
  Result<Json> outcome = failure("");
  switch (lock.state()) {
    case FolderLock::State::Held:
      outcome = runOnStoppedServer(dataDir, *request);
      break;
    case FolderLock::State::InUse:
      // The server can stop between the lock attempt and this call; the client then reports the
      // failure, and the command is not tried again.
      outcome = askRunningServer(dataDir / kOperatorSocketFile, *request, kReplyTimeout);
      break;
    case FolderLock::State::Failed:
      return complain(kFailed, args->command + ": cannot lock the data folder: " + lock.error());
  }
  if (!outcome) return complain(kFailed, args->command + ": " + outcome.error());
  std::printf("%s\n", toText(*outcome).c_str());
  return 0;
}

}  // namespace qv::server
