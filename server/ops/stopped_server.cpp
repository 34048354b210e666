#include "server/ops/stopped_server.h"

#include "server/core/clock.h"
#include "server/data_folder.h"
#include "server/ops/database_commands.h"
#include "server/rtdb/realtime_database.h"
#include "server/sqlite/durable_writer.h"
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
  Result<std::unique_ptr<Sqlite>> opened = Sqlite::open(dataDir / kDatabaseFile);
  if (!opened) return failure("cannot open the database: " + opened.error());
  Sqlite& sqlite = **opened;

  asio::io_context io;
  auto strand = asio::make_strand(io);
  auto work = asio::make_work_guard(io);
  std::mutex fatalMutex;
  std::optional<std::string> fatal;
  DurableWriter writer(sqlite, strand, [&](const std::string& why) {
    {
      std::lock_guard lock(fatalMutex);
      fatal = why;
    }
    io.stop();
  });
  RealtimeDatabase db(writer, strand);
  if (Status s = RealtimeDatabase::createSchema(sqlite); !s) {
    return failure("cannot open the database: " + s.error());
  }
  if (Status s = db.load(sqlite); !s) return failure("cannot read the database: " + s.error());

  OperatorCommands commands;
  addDatabaseCommands(commands, db, writer, std::make_shared<SystemClock>());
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
