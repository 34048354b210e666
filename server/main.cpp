/*
 * Starts the server process or hands over to an operator command. The command line is taken in
 * stages: help and version first, then operator commands, then the server's own flags. After that
 * the settings are loaded, the server is started, and the main thread joins a pool that runs one
 * shared io_context until its work ends. The exit status is 2 for a bad server command line, and 1
 * when the settings, the start or a later fatal error fail the run.
 */
#include "server/core/log.h"
#include "server/core/settings.h"
#include "server/ops/operator_command_line.h"
#include "server/run_io.h"
#include "server/server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <sys/resource.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: quorvel-server --port P --data-dir DIR [--host 127.0.0.1] [--settings FILE]\n"
    "                     [--database CONN]\n"
    "  --port P         port to listen on; 0 picks a free one\n"
    "  --data-dir DIR   folder for the database, uploads and keys\n"
    "  --host ADDR      address to listen on (default 127.0.0.1)\n"
    "  --settings FILE  JSON settings (score_secret, default_country, public_url, ...)\n"
    "  --database CONN  keep the data in this PostgreSQL database (a libpq connection\n"
    "                   string), which several servers may share; default: SQLite in DIR\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

void printUsage(FILE* to) {
  std::fputs(kUsage, to);
  std::fputs(qv::server::kOperatorUsage, to);
}

struct Arguments {
  // Optional, so that a missing port differs from port 0, which is a valid request for a free one.
  std::optional<std::uint16_t> port;
  std::string dataDir;
  std::string host = "127.0.0.1";
  std::optional<std::string> settings;
  std::optional<std::string> database;
};

// nullopt with a message on stderr for a bad command line.
std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Each flag here takes a value, so a last argument without a partner is refused before its
    // name is looked at.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "quorvel-server: %s needs a value\n", flag.c_str());
      printUsage(stderr);
      return std::nullopt;
    }
    const std::string value = argv[++i];
    if (flag == "--port") {
      unsigned p = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), p);
      // The end check refuses trailing text such as "80x", and the range check keeps the cast to
      // 16 bits from turning 65536 into 0.
      if (ec != std::errc() || end != value.data() + value.size() || p > 65535) {
        std::fprintf(stderr, "quorvel-server: bad port %s\n", value.c_str());
        return std::nullopt;
      }
      a.port = static_cast<std::uint16_t>(p);
    } else if (flag == "--data-dir") {
      a.dataDir = value;
    } else if (flag == "--host") {
      a.host = value;
    } else if (flag == "--settings") {
      a.settings = value;
    } else if (flag == "--database") {
      a.database = value;
    } else {
      std::fprintf(stderr, "quorvel-server: unknown option %s\n", flag.c_str());
      printUsage(stderr);
      return std::nullopt;
    }
  }
  if (!a.port || a.dataDir.empty()) {
    std::fprintf(stderr, "quorvel-server: --port and --data-dir are required\n");
    printUsage(stderr);
    return std::nullopt;
  }
  return a;
}

// Every stream is a descriptor; take all the process may have.
void raiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    // A process may raise its soft limit as far as the hard one without privileges; if the call
    // fails, the server runs on with the old limit.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qv::server;
  // Looked for anywhere on the line ahead of the real parsing, so "--port --help" still prints the
  // help.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      printUsage(stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quorvel-server %s\n", QUORVEL_VERSION);
      return 0;
    }
  }
  if (isOperatorCommand(argc, argv)) return runOperatorCommand(argc, argv);
  const auto args = parseArguments(argc, argv);
  if (!args) return 2;
  raiseDescriptorLimit();

  auto loaded = loadSettings(args->settings ? std::optional<std::filesystem::path>(*args->settings)
                                            : std::nullopt,
                             args->dataDir, args->database);
  if (!loaded) {
    std::fprintf(stderr, "quorvel-server: %s\n", loaded.error().c_str());
    return 1;
  }
  ServerOptions options;
  options.dataDir = args->dataDir;
  options.host = args->host;
  options.port = *args->port;
  options.settings = std::move(*loaded);
  // Read now, because options is moved into the server below.
  const unsigned threads = options.settings.ioThreads;

  boost::asio::io_context io(static_cast<int>(threads));
  Server server(io, std::move(options));
  if (Status started = server.start(); !started) {
    std::fprintf(stderr, "quorvel-server: %s\n", started.error().c_str());
    return 1;
  }
  std::atomic<bool> failed{false};
  server.onFatal([&failed](const std::string&) { failed = true; });
  boost::asio::signal_set signals(io, SIGTERM, SIGINT);
  signals.async_wait([&server](const boost::system::error_code& ec, int) {
    // A cancelled wait also calls this handler, with an error, and must not be taken for a signal.
    if (!ec) {
      logLine("stopping");
      server.stop();
    }
  });
  // A colon marks an IPv6 address, which a URL needs in brackets: ::1 is printed as [::1].
  const bool v6 = args->host.find(':') != std::string::npos;
  std::printf("listening on http://%s:%u\n",
              (v6 ? "[" + args->host + "]" : args->host).c_str(), server.port());
  // Output to a pipe is buffered, so without the flush a process waiting for this line might not
  // see it.
  std::fflush(stdout);

  std::vector<std::thread> pool;
  // Counts from 1 because the main thread is one of them: a setting of 4 starts 3 here, and the
  // runIo below is the fourth.
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back([&io] { runIo(io); });
  runIo(io);
  for (auto& t : pool) t.join();
  return failed ? 1 : 0;
}
