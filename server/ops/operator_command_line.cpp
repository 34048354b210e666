#include "server/ops/operator_command_line.h"

#include "engine/net/json_reader.h"
#include "server/core/folder_lock.h"
#include "server/data_folder.h"
#include "server/ops/operator_client.h"
#include "server/ops/stopped_server.h"
#include "server/rtdb/db_path.h"
#include "server/rtdb/instance.h"
#include "server/rtdb/rtdb_http.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv::server {

const char* const kOperatorUsage =
    "operator commands, for the owner of the data folder, with the server running or not:\n"
    "  quorvel-server get PATH [--instance main|games] --data-dir DIR\n"
    "      prints the JSON value at PATH (null when nothing is there)\n"
    "  quorvel-server set PATH JSON [--instance main|games] --data-dir DIR\n"
    "      writes JSON at PATH (through the running server when one holds DIR)\n";

namespace {

constexpr auto kReplyTimeout = std::chrono::seconds(30);
constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

struct OperatorArguments {
  std::string command;
  std::vector<std::string> positional;
  std::string instance = "main";
  std::string dataDir;
};

int complain(int code, const std::string& text) {
  std::fprintf(stderr, "quorvel-server %s\n", text.c_str());
  return code;
}

std::optional<OperatorArguments> parseArguments(int argc, char** argv, std::string& why) {
  OperatorArguments a;
  a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--instance" || arg == "--data-dir") {
      if (i + 1 >= argc) {
        why = arg + " needs a value";
        return std::nullopt;
      }
      (arg == "--instance" ? a.instance : a.dataDir) = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      why = "unknown option " + arg;
      return std::nullopt;
    } else {
      a.positional.push_back(arg);
    }
  }
  const std::size_t wanted = a.command == "set" ? 2 : 1;
  if (a.positional.size() != wanted) {
    why = a.command == "set" ? "needs a PATH and a JSON value" : "needs one PATH";
  } else if (a.dataDir.empty()) {
    why = "needs --data-dir DIR";
  } else if (!instanceNamed(a.instance)) {
    why = "--instance must be main or games";
  }
  if (!why.empty()) return std::nullopt;
  return a;
}

// The request, checked here as well as by the server so a mistake is told before anything runs.
Result<OperatorRequest> requestOf(const OperatorArguments& a) {
  const Result<DbPath> path = DbPath::parse(a.positional[0], false);
  if (!path) return failure("bad path " + a.positional[0] + ": " + path.error());
  OperatorRequest request{a.command, {{"instance", a.instance}, {"path", a.positional[0]}}};
  if (a.command == "set") {
    if (path->isRoot()) return failure("bad path: set needs a location below the root");
    JsonRead value = qv::readJson(a.positional[1], {.maxBytes = RtdbHttp::kMaxWriteBytes,
                                                    .maxDepth = kMaxDbDepth + 2});
    if (!value.value) return failure("bad JSON value: " + value.why);
    request.args["value"] = std::move(*value.value);
  }
  return request;
}

}  // namespace

bool isOperatorCommand(int argc, char** argv) {
  return argc >= 2 && (std::strcmp(argv[1], "get") == 0 || std::strcmp(argv[1], "set") == 0);
}

int runOperatorCommand(int argc, char** argv) {
  std::string why;
  const auto args = parseArguments(argc, argv, why);
  if (!args) return complain(kBadCommandLine, std::string(argv[1]) + ": " + why);
  const Result<OperatorRequest> request = requestOf(*args);
  if (!request) return complain(kBadCommandLine, args->command + ": " + request.error());
  const std::filesystem::path dataDir = args->dataDir;
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    return complain(kFailed, args->command + ": no data folder at " + dataDir.string());
  }

  const FolderLock lock = FolderLock::take(dataDir);
  Result<Json> outcome = failure("");
  switch (lock.state()) {
    case FolderLock::State::Held:
      outcome = runOnStoppedServer(dataDir, *request);
      break;
    case FolderLock::State::InUse:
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
