/*
 * Runs a throwaway PostgreSQL server for the tests of one process, by way of an external script,
 * and makes databases in it through libpq. The first call of shared() makes a folder, sets a
 * ClusterReaper on it and starts the server; the last line the script prints becomes the
 * connection string. freshDatabase() connects with that string, creates a numbered database and
 * returns the string with the name swapped in. Failures surface as std::runtime_error carrying the
 * script's or libpq's message.
 */
#include "server/testing/pg_cluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "server/testing/cluster_reaper.h"
#include "server/testing/pg_conninfo.h"

extern char** environ;

namespace qv::server::testing {

namespace {

constexpr const char* kScript = QUORVEL_PG_CLUSTER_SCRIPT;
constexpr const char* kMainDatabase = "quorvel";

struct ScriptRun {
  int status = -1;     // the exit status, or -1 when it did not run or end normally
  std::string output;  // stdout and stderr together
};

// Runs the cluster script with no descriptor of this process but its output pipe: the server it
// starts lives on, and must not keep the test's sockets and pipes open.
ScriptRun runScript(const std::vector<std::string>& args) {
  // Failures are reported in the result rather than thrown: status stays -1 and output says why,
  // so callers need to check the status alone.
  ScriptRun run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.output = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<std::string> words{kScript};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, kScript, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy open, the read loop below would never reach the end of the output.
  close(out[1]);
  if (failed != 0) {
    close(out[0]);
    run.output = std::string("cannot run ") + kScript + ": " + std::strerror(failed);
    return run;
  }
  char buf[512];
  for (;;) {
    // The output is read to its end before waitpid, so the script cannot block on a full pipe. An
    // interrupted read is tried again; any other error ends the loop.
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n > 0) {
      run.output.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  // When nothing but blanks was printed, npos + 1 wraps to 0 and the whole text is erased.
  run.output.erase(run.output.find_last_not_of(" \n") + 1);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A script killed by a signal keeps the -1.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// The output has no trailing newline left.
std::string lastLine(const std::string& text) {
  // Warnings printed ahead of the result are dropped: "notice\nhost=x" gives "host=x", and text of
  // one line is returned whole.
  const std::size_t newline = text.rfind('\n');
  return newline == std::string::npos ? text : text.substr(newline + 1);
}

// Under root the cluster runs as a system user of its own, which may enter a folder only through
// the bits for others; any other user runs it and needs the folder for itself.
bool usableByClusterUser(const char* folder) {
  struct stat st {};
  if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Root passes access() whatever the write bits say, so the mode is read directly. Making an
  // entry in a folder takes both the write and the search bit.
  if (geteuid() == 0) return (st.st_mode & S_IWOTH) && (st.st_mode & S_IXOTH);
  return access(folder, W_OK | X_OK) == 0;
}

std::filesystem::path makeClusterFolder() {
  std::string parent = "/tmp";
  // Shared memory is preferred, then a TMPDIR that is set and not empty, then /tmp.
  if (usableByClusterUser("/dev/shm")) {
    parent = "/dev/shm";
  } else if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
    parent = tmp;
  }
  std::string pattern = parent + "/qv-pg-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("PostgreSQL test cluster: cannot make a folder in " + parent + ": " +
                             std::strerror(errno));
  }
  return pattern;
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

}  // namespace

PgCluster& PgCluster::shared() {
  // Initialisation of a local static is thread-safe, and a constructor that throws lets the next
  // call try again. The cluster is destroyed at a normal exit of the process.
  static PgCluster cluster;
  return cluster;
}

PgCluster::PgCluster()
    : folder_(makeClusterFolder()),
      reaper_(std::make_unique<ClusterReaper>(kScript, folder_)) {
  // The reaper already exists here, so if start() throws, its destructor still calls the script's
  // stop and removes the folder.
  start();
}

// Destroying reaper_ does the stopping and removing. unique_ptr needs the complete ClusterReaper
// type for that, which this file includes.
PgCluster::~PgCluster() = default;

void PgCluster::start() {
  const ScriptRun run = runScript({"start", folder_.string()});
  if (run.status != 0) {
    throw std::runtime_error("PostgreSQL test cluster did not start in " + folder_.string() +
                             " (scripts/deps.sh installs PostgreSQL where it is missing): " +
                             run.output);
  }
  // Every start prints the same string; tests' threads may be reading the first one.
  if (conninfo_.empty()) conninfo_ = lastLine(run.output);
}

// The folder and conninfo_ are kept, so start() can bring the same cluster up again.
void PgCluster::stop() {
  const ScriptRun run = runScript({"stop", folder_.string()});
  if (run.status != 0) {
    throw std::runtime_error("PostgreSQL test cluster did not stop in " + folder_.string() + ": " +
                             run.output);
  }
}

std::string PgCluster::connectionString(const std::string& database) const {
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
      PQconninfoParse(conninfo_.c_str(), &error), &PQconninfoFree);
  if (!options) {
    // The message is copied before it is freed. libpq leaves it null when memory ran out.
    const std::string why = error ? error : "out of memory";
    PQfreemem(error);
    throw std::runtime_error("PostgreSQL test cluster: bad connection string \"" + conninfo_ +
                             "\": " + why);
  }
  std::string text;
  for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
    const bool isDatabase = std::strcmp(o->keyword, "dbname") == 0;
    // Options the string did not set are left out, except dbname, which is written even when the
    // string lacks it. With test_1 asked for, dbname=quorvel becomes dbname=test_1 and the other
    // values carry over.
    if (!o->val && !isDatabase) continue;
    if (!text.empty()) text += ' ';
    text += o->keyword;
    text += '=';
    text += conninfoValue(isDatabase ? database : o->val);
  }
  return text;
}

std::string PgCluster::freshDatabase() {
  // The first call gives test_1, the next test_2. A number stays used when the creation fails.
  const std::string name = "test_" + std::to_string(++databases_);
  // CREATE DATABASE has to be sent from a connection to a database that already exists.
  Connection conn(PQconnectdb(connectionString(kMainDatabase).c_str()), &PQfinish);
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
    throw std::runtime_error("PostgreSQL test cluster: cannot connect to make a database: " +
                             std::string(conn ? PQerrorMessage(conn.get()) : "out of memory"));
  }
  std::unique_ptr<char, decltype(&PQfreemem)> identifier(
      PQescapeIdentifier(conn.get(), name.c_str(), name.size()), &PQfreemem);
  if (!identifier) {
    throw std::runtime_error("PostgreSQL test cluster: " + std::string(PQerrorMessage(conn.get())));
  }
  // A database name cannot be a bound parameter, so the escaped identifier goes into the text.
  const std::string create = "CREATE DATABASE " + std::string(identifier.get());
  const Result created(PQexec(conn.get(), create.c_str()), &PQclear);
  // A null result also counts as a failure, since PQresultStatus reports it as a fatal error.
  if (PQresultStatus(created.get()) != PGRES_COMMAND_OK) {
    throw std::runtime_error("PostgreSQL test cluster: CREATE DATABASE " + name + " failed: " +
                             PQerrorMessage(conn.get()));
  }
  return connectionString(name);
}

}  // namespace qv::server::testing
