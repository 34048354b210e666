/*
 * Runs one operator command against the database file of a server that is not running, with an
 * event loop, writer, database and score board that live only for this call. The command is posted
 * to the strand, and the calling thread drives the loop itself until the answer arrives or a write
 * fails. The writer is stopped before the result is read, and a write failure outranks an answer
 * already given.
 */
#include "server/ops/stopped_server.h"

#include "server/core/clock.h"
#include "server/data_folder.h"
#include "server/ops/database_commands.h"
#include "server/ops/score_commands.h"
#include "server/rtdb/realtime_database.h"
#include "server/scores/score_board.h"
#include "server/store/durable_writer.h"
#include "server/sqlite/sqlite.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include <mutex>
#include <optional>

namespace qv::server {

namespace asio = boost::asio;

Result<Json> runOnStoppedServer(const std::filesystem::path& dataDir,
                                const OperatorRequest& request) {
  std::error_code ec;
  if (std::filesystem::exists(dataDir / kSharedDatabaseMarkerFile, ec)) {
    return failure("this folder's server keeps its data in a shared PostgreSQL database; run the "
                   "command while one of its instances runs, through that instance's data folder");
  }
  Result<std::unique_ptr<Sqlite>> opened = Sqlite::open(dataDir / kDatabaseFile);
  if (!opened) return failure("cannot open the database: " + opened.error());
  Sqlite& sqlite = **opened;

  asio::io_context io;
  auto strand = asio::make_strand(io);
  // Keeps run() from returning while the loop has nothing queued but the answer is still
  // outstanding; the answer's callback releases it.
  auto work = asio::make_work_guard(io);
  std::mutex fatalMutex;
  std::optional<std::string> fatal;
  DurableWriter writer(sqlite, strand, [&](const std::string& why) {
    {
      std::lock_guard lock(fatalMutex);
      fatal = why;
    }
    // After a failed write the answer may never come, and the work guard would then hold run()
    // forever; stopping the loop ends it regardless.
    io.stop();
  });
  RealtimeDatabase db(writer, strand);
  ScoreBoard scores(writer);
  // Schemas come first, so that load() finds its tables even in a new database file.
  for (const auto& create : {&RealtimeDatabase::createSchema, &ScoreBoard::createSchema}) {
    if (Status s = create(sqlite); !s) return failure("cannot open the database: " + s.error());
  }
  for (const Status& loaded : {db.load(sqlite), scores.load(sqlite)}) {
    if (!loaded) return failure("cannot read the database: " + loaded.error());
  }

  OperatorCommands commands;
  const auto clock = std::make_shared<SystemClock>();
  addDatabaseCommands(commands, db, writer, clock);
  addScoreCommands(commands, scores, writer, clock);
  std::optional<Result<Json>> outcome;
  writer.start();
  asio::post(strand, [&] {
    commands.run(request, [&](Result<Json> answer) {
      outcome = std::move(answer);
      work.reset();
    });
  });
  io.run();
  writer.stop();
  std::lock_guard lock(fatalMutex);
  if (fatal) return failure("cannot write the database: " + *fatal);
  if (!outcome) return failure("the command ended without an answer");
  return std::move(*outcome);
}

}  // namespace qv::server
