/*
 * Builds the services over one database and routes each HTTP request to one of them. start() locks
 * the data folder, opens a local or shared database, loads the data and only then begins to serve.
 * Requests, housekeeping and operator writes are posted to a single strand, which is what lets
 * them work on the loaded data without locks of their own here. Changes go through the durable
 * writer, and on a shared database a feed brings in the other instances' changes. stop() refuses
 * new work first, then closes everything down on the strand and ends the io_context.
 */
#include "server/server.h"

#include "server/auth/accounts.h"
#include "server/auth/auth_http.h"
#include "server/core/files.h"
#include "server/core/folder_lock.h"
#include "server/core/digest.h"
#include "server/core/log.h"
#include "server/core/random.h"
#include "server/data_folder.h"
#include "server/http/http_server.h"
#include "server/http/request_gate.h"
#include "server/ops/database_commands.h"
#include "server/ops/operator_socket.h"
#include "server/ops/score_commands.h"
#include "server/pg/change_feed.h"
#include "server/pg/database_clock.h"
#include "server/pg/pg_database.h"
#include "server/pg/pg_schema.h"
#include "server/pg/pg_startup.h"
#include "server/rooms/room_service.h"
#include "server/rooms/room_table.h"
#include "server/rtdb/realtime_database.h"
#include "server/rtdb/rtdb_http.h"
#include "server/scores/score_board.h"
#include "server/scores/score_service.h"
#include "server/scores/score_signature.h"
#include "server/store/durable_writer.h"
#include "server/sqlite/sqlite.h"
#include "server/storage/object_store.h"
#include "server/storage/storage_http.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <atomic>
#include <mutex>
#include <optional>

namespace qv::server {

namespace asio = boost::asio;

namespace {

constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
// Counted in housekeeping ticks, which come about a second apart.
constexpr int kKeepAliveSeconds = 30;

bool startsWith(std::string_view s, std::string_view prefix) {
  // substr() cuts the length to what is there, so a text shorter than the prefix simply compares
  // unequal.
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

struct Server::Parts {
  // Members are initialised in the order they are declared, so options has taken over opts before
  // clock, gate and http read from it. Moving options below them would break this.
  Parts(asio::io_context& context, ServerOptions opts, Router& router)
      : io(context),
        options(std::move(opts)),
        clock(options.clock ? options.clock : std::make_shared<SystemClock>()),
        strand(asio::make_strand(context)),
        gate(options.settings.requestsPerSecond, options.settings.requestBurst),
        housekeeping(context),
        http(context, router,
             ConnectionLimits{options.settings.maxConnectionsPerAddress,
                              std::chrono::seconds(options.settings.idleTimeoutSeconds)}) {}

  asio::io_context& io;
  ServerOptions options;
  std::shared_ptr<Clock> clock;
  asio::strand<asio::io_context::executor_type> strand;
  RequestGate gate;
  asio::steady_timer housekeeping;
  HttpServer http;

  // Empty until start() fills them. The order is that of dependence: the services hold references
  // to the writer and the stores above them, and destruction runs from the bottom up, so each goes
  // before what it uses.
  std::unique_ptr<SqlDatabase> database;
  std::string signingKey;
  std::shared_ptr<DatabaseClock> databaseClock;  // on a shared database, unless a test's clock
  std::unique_ptr<ChangeFeed> feed;              // on a shared database
  std::unique_ptr<DurableWriter> writer;
  std::unique_ptr<Accounts> accounts;
  std::unique_ptr<RealtimeDatabase> db;
  std::unique_ptr<ObjectStore> objects;
  std::unique_ptr<RoomTable> rooms;
  std::unique_ptr<ScoreBoard> scoreBoard;
  std::unique_ptr<ScoreSignatures> signatures;
  std::unique_ptr<CountryFinder> countries;

  std::unique_ptr<AuthHttp> authHttp;
  std::unique_ptr<RtdbHttp> rtdbHttp;
  std::unique_ptr<StorageHttp> storageHttp;
  std::unique_ptr<RoomService> roomService;
  std::unique_ptr<ScoreService> scoreService;

  OperatorCommands operatorCommands;
  std::unique_ptr<OperatorSocket> operatorSocket;

  // Guards fatalHandler, which onFatal() may set on one thread while stopFatally() reads it on
  // another.
  std::mutex fatalMutex;
  std::function<void(const std::string&)> fatalHandler;
  std::atomic<bool> stopping{false};
  // Advanced only by the timer, not by a direct housekeep() call, and used only on the strand.
  int ticks = 0;
  std::optional<FolderLock> lock;
};

Server::Server(asio::io_context& io, ServerOptions options)
    : parts_(std::make_unique<Parts>(io, std::move(options), *this)) {}

Server::~Server() {
  // The operator socket goes first because its commands refer to the services. The writer is null
  // when start() failed early; after a stop() its own stop() is called here a second time.
  parts_->operatorSocket.reset();
  if (parts_->writer) parts_->writer->stop();
}

Status Server::start() {
  Parts& p = *parts_;
  std::error_code ec;
  // Creates the data folder itself too, as the parent, so the lock below has a folder to be taken
  // in.
  std::filesystem::create_directories(p.options.dataDir / kStorageFolder, ec);
  if (ec) {
    return failure("cannot create the data folder " + p.options.dataDir.string() + ": " +
                   ec.message());
  }
  // One server per data folder: a second one would fight over the database.
  p.lock = FolderLock::take(p.options.dataDir);
  if (p.lock->state() == FolderLock::State::InUse) {
    return failure("the data folder " + p.options.dataDir.string() +
                   " is in use by another server");
  }
  if (p.lock->state() == FolderLock::State::Failed) {
    return failure("cannot lock the data folder: " + p.lock->error());
  }
  const bool shared = !p.options.settings.database.empty();
  if (Status s = shared ? openSharedDatabase() : openLocalDatabase(); !s) return s;
  // Every store below takes the writer, so it is made first, but it is started only once all data
  // is loaded and the services stand.
  p.writer = std::make_unique<DurableWriter>(*p.database, p.strand,
                                             [this](const std::string& why) { stopFatally(why); });
  // Opening the database has settled the signing key, the score secret and, on a shared database,
  // perhaps replaced p.clock. Services made before that would hold the old values.
  p.accounts = std::make_unique<Accounts>(*p.writer, p.clock, p.signingKey);
  p.db = std::make_unique<RealtimeDatabase>(*p.writer, p.strand);
  p.objects = std::make_unique<ObjectStore>(
      *p.writer, p.options.dataDir / kStorageFolder,
      shared ? ObjectStore::Bytes::InDatabase : ObjectStore::Bytes::InFolder);
  p.rooms = std::make_unique<RoomTable>(*p.writer);
  p.scoreBoard = std::make_unique<ScoreBoard>(*p.writer);
  p.signatures = std::make_unique<ScoreSignatures>(*p.writer, p.options.settings.scoreSecret);
  if (Status s = shared ? loadSharedData() : loadData(); !s) {
    return failure("cannot open the database: " + s.error());
  }

  // The port is bound before baseUrl() is asked for: with port 0 the number in gamesUrl is not
  // known earlier. Requests are let in only by http.start() at the end, when every service pointer
  // that serve() uses is set.
  if (Status s = p.http.listen(p.options.host, p.options.port); !s) return s;
  const Settings& s = p.options.settings;
  const std::string gamesUrl = baseUrl() + "/db/games";
  p.authHttp = std::make_unique<AuthHttp>(*p.accounts, *p.writer, p.gate, p.clock, s);
  p.rtdbHttp = std::make_unique<RtdbHttp>(*p.db, *p.accounts, *p.writer, p.gate, p.clock, s);
  p.storageHttp =
      std::make_unique<StorageHttp>(*p.objects, *p.accounts, *p.writer, p.gate, p.clock);
  p.countries = std::make_unique<CountryFinder>(s);
  p.roomService = std::make_unique<RoomService>(*p.rooms, *p.db, *p.accounts, *p.writer, p.gate,
                                                p.clock, s, *p.countries, gamesUrl);
  // loadSharedData() makes the feed, so with a local database no catch-up is set. The raw pointer
  // holds because feed is declared before rtdbHttp in Parts and so outlives it.
  if (p.feed) {
    p.rtdbHttp->setCatchUp(
        [feed = p.feed.get()](std::function<void()> then) { feed->catchUp(std::move(then)); });
  }
  p.scoreService =
      std::make_unique<ScoreService>(*p.scoreBoard, *p.signatures, *p.accounts, *p.writer, p.gate,
                                     p.clock);
  addDatabaseCommands(p.operatorCommands, *p.db, *p.writer, p.clock);
  addScoreCommands(p.operatorCommands, *p.scoreBoard, *p.writer, p.clock);
  p.operatorSocket = std::make_unique<OperatorSocket>(p.strand, p.operatorCommands);
  if (Status listening = p.operatorSocket->open(p.options.dataDir / kOperatorSocketFile);
      !listening) {
    // The services work without it; only the operator commands cannot reach this server.
    logLine("operator commands cannot reach this server: " + listening.error());
  }
  p.writer->start();
  if (p.feed) {
    p.feed->start();
    // There is no database clock when the options brought their own clock.
    if (p.databaseClock) p.databaseClock->keepMeasuring(p.strand, p.feed->connection());
  }
  p.http.start();
  scheduleHousekeeping();
  return {};
}

Status Server::openLocalDatabase() {
  Parts& p = *parts_;
  std::error_code ec;
  // openSharedDatabase() leaves this marker in the folder. That it is missing, as in a folder used
  // only locally, is no error.
  std::filesystem::remove(p.options.dataDir / kSharedDatabaseMarkerFile, ec);
  const Result<std::string> key = readOrCreateSecretFile(p.options.dataDir / kSigningKeyFile,
                                                         [] { return randomBytes(32); });
  if (!key) return failure("cannot keep the signing key in the data folder: " + key.error());
  // A new key has 32 bytes, so a shorter one was cut or altered. Starting with it is refused
  // rather than replacing it, since a new key would no longer match what the old one signed.
  if (key->size() < 32) return failure("the signing key kept in the data folder is damaged");
  p.signingKey = *key;
  if (Status s = completeScoreSecret(p.options.settings, p.options.dataDir); !s) return s;
  Result<std::unique_ptr<Sqlite>> opened = Sqlite::open(p.options.dataDir / kDatabaseFile);
  if (!opened) return failure("cannot open the database: " + opened.error());
  p.database = std::move(*opened);
  return {};
}

Status Server::openSharedDatabase() {
  Parts& p = *parts_;
  if (Status s = writeFileDurably(p.options.dataDir / kSharedDatabaseMarkerFile,
                                  "this server's data is in a PostgreSQL database\n");
      !s) {
    return failure("cannot mark the data folder: " + s.error());
  }
  Result<std::unique_ptr<PgDatabase>> opened = PgDatabase::open(p.options.settings.database);
  if (!opened) return failure("cannot open the shared database: " + opened.error());
  if (Status s = migratePgSchema(**opened); !s) {
    return failure("cannot use the shared database: " + s.error());
  }
  // The random bytes are stored as base64url text and decoded again below; the length check there
  // is on the decoded bytes, not on the text.
  const Result<std::string> key = sharedSecret(**opened, "signing_key", []() -> Result<std::string> {
    const Result<std::string> bytes = randomBytes(32);
    if (!bytes) return bytes;
    return base64UrlEncode(*bytes);
  });
  if (!key) return failure("cannot keep the signing key in the shared database: " + key.error());
  bool decoded = false;
  p.signingKey = base64UrlDecode(*key, decoded);
  if (!decoded || p.signingKey.size() < 32) {
    return failure("the signing key kept in the shared database is damaged");
  }
  Settings& settings = p.options.settings;
  // A secret given in the settings wins over the shared one, which is then not even read.
  if (settings.scoreSecret.empty()) {
    const Result<std::string> secret = sharedSecret(**opened, "score_secret", makeScoreSecret);
    if (!secret || !isValidScoreSecret(*secret)) {
      // An invalid secret was still read without an error, so there is no cause to add to the
      // message in that case.
      return failure("cannot keep the score secret in the shared database" +
                     (secret ? std::string() : ": " + secret.error()));
    }
    settings.scoreSecret = *secret;
  }
  // A clock passed in the options is kept. Otherwise the time comes from the database, and it is
  // measured once before p.clock changes, so no service ever gets a clock without a measurement.
  if (!p.options.clock) {
    p.databaseClock = std::make_shared<DatabaseClock>();
    if (Status s = p.databaseClock->measure(**opened); !s) {
      return failure("cannot read the shared database's clock: " + s.error());
    }
    p.clock = p.databaseClock;
  }
  // Handed over only when all steps have succeeded; on an earlier return the connection closes
  // with the local result.
  p.database = std::move(*opened);
  return {};
}

Status Server::loadSharedData() {
  Parts& p = *parts_;
  SqlDatabase& db = *p.database;
  // Sixteen characters out of 36 make it practically impossible for two instances to draw the same
  // text.
  const Result<std::string> origin = randomText(16, "abcdefghijklmnopqrstuvwxyz0123456789");
  if (!origin) return origin.failed();
  // The data and the log's number it goes with, as of one moment: what commits meanwhile comes
  // in through the feed.
  if (Status s = db.exec("BEGIN ISOLATION LEVEL REPEATABLE READ"); !s) return s;
  // PostgreSQL fixes the snapshot at the first query of such a transaction, so the head and all
  // loads after it see the same state.
  Result<std::int64_t> head = changeHead(db);
  // After the first failure the remaining loads are skipped, but control still reaches the one
  // place that ends the transaction.
  Status loaded = head ? Status() : Status(head.failed());
  if (loaded) loaded = p.accounts->load(db);
  if (loaded) loaded = p.db->load(db);
  if (loaded) loaded = p.objects->load(db);
  if (loaded) loaded = p.rooms->load(db);
  if (loaded) loaded = p.scoreBoard->load(db);
  if (loaded) loaded = p.signatures->load(db);
  (void)db.exec(loaded ? "COMMIT" : "ROLLBACK");
  if (!loaded) return loaded;
  // From here on the statements run outside the snapshot transaction.
  if (Status s = p.objects->fillFolder(db); !s) return s;
  const Result<std::int64_t> ids = takeScoreIdBlock(db);
  if (!ids) return ids.failed();
  p.scoreBoard->takeIdsFrom(*ids);

  // The feed gets the head that belongs to the loaded data: with head 120, it is left to bring in
  // what the log holds beyond 120. It is only built here; start() sets it going after the writer,
  // when all handlers below are registered.
  p.feed = std::make_unique<ChangeFeed>(p.strand, p.options.settings.database, *origin, *head,
                                        [this](const std::string& why) { stopFatally(why); });
  ChangeFeed& feed = *p.feed;
  feed.on("rtdb", [&p](const Json& r, const auto& later) { p.db->applyRemote(r, later); });
  feed.on("seats", [&p](const Json& r, const auto& later) { p.db->applyRemoteSeats(r, later); });
  feed.on("room", [&p](const Json& r, const auto& later) { p.rooms->applyRemote(r, later); });
  feed.on("account", [&p](const Json& r, const auto&) { p.accounts->applyRemote(r); });
  feed.on("score_user",
          [&p](const Json& r, const auto& later) { p.scoreBoard->applyRemoteUser(r, later); });
  feed.on("score_points", [&p](const Json& r, const auto&) { p.scoreBoard->applyRemotePoints(r); });
  // Records of this kind come from ScoreSignatures::check(), which publishes them under the same
  // name. The two texts must stay alike, or a uuid accepted elsewhere would not reach seen_
  // through the feed.
  feed.on("score_uuid", [&p](const Json& r, const auto&) { p.signatures->applyRemote(r); });
  feed.on("object", [&p](const Json& r, const auto& later) { p.objects->applyRemote(r, later); });
  // Set before the writer starts, and only on a shared database.
  p.writer->setPublisher(p.feed.get());
  p.accounts->trustSignedAccounts();
  return {};
}

Status Server::loadData() {
  SqlDatabase& db = *parts_->database;
  Parts& p = *parts_;
  if (Status s = db.exec("BEGIN"); !s) return s;
  // All tables are created in one transaction, so a failure part-way leaves none of the new ones
  // behind.
  for (const auto& create : {&Accounts::createSchema, &RealtimeDatabase::createSchema,
                             &ObjectStore::createSchema, &RoomTable::createSchema,
                             &ScoreBoard::createSchema, &ScoreSignatures::createSchema}) {
    if (Status s = create(db); !s) {
      (void)db.exec("ROLLBACK");
      return s;
    }
  }
  if (Status s = db.exec("COMMIT"); !s) return s;
  // The braced list is evaluated from left to right before the loop begins, so all six loads run
  // even when an early one fails. The first failure in that order is the one returned.
  for (const Status& loaded : {p.accounts->load(db), p.db->load(db), p.objects->load(db),
                              p.rooms->load(db), p.scoreBoard->load(db),
                              p.signatures->load(db)}) {
    if (!loaded) return loaded;
  }
  return {};
}

void Server::stopFatally(const std::string& why) {
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard lock(parts_->fatalMutex);
    // Copied so that the handler runs without the mutex held; a handler that calls onFatal() would
    // otherwise deadlock.
    handler = parts_->fatalHandler;
  }
  logLine("fatal: " + why + "; stopping");
  if (handler) handler(why);
  stop();
}

void Server::onFatal(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(parts_->fatalMutex);
  parts_->fatalHandler = std::move(handler);
}

std::uint16_t Server::port() const { return parts_->http.port(); }

std::string Server::baseUrl() const {
  const auto& o = parts_->options;
  if (!o.settings.publicUrl.empty()) return o.settings.publicUrl;
  const bool v6 = o.host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + o.host + "]" : o.host) + ":" + std::to_string(port());
}

void Server::stop() {
  Parts& p = *parts_;
  // The exchange lets just one caller through, whichever thread it is on; later calls return at
  // once.
  if (p.stopping.exchange(true)) return;
  p.http.stop();
  // The rest touches data that belongs to the strand, so it waits its turn there. The null checks
  // allow for a stop before start() has made everything. io.stop() must stay last, because
  // handlers still queued after it are not run.
  asio::post(p.strand, [this] {
    Parts& q = *parts_;
    q.housekeeping.cancel();
    if (q.operatorSocket) q.operatorSocket->close();
    if (q.db) q.db->closeAllStreams();
    if (q.feed) q.feed->stop();
    if (q.databaseClock) q.databaseClock->stop();
    // What is pending is committed before the loop ends; its replies are no longer sent.
    if (q.writer) q.writer->stop();
    q.io.stop();
  });
}

void Server::scheduleHousekeeping() {
  Parts& p = *parts_;
  p.housekeeping.expires_after(std::chrono::seconds(1));
  p.housekeeping.async_wait(asio::bind_executor(p.strand, [this](boost::system::error_code ec) {
    // Cancelling the timer arrives as an error. A wait that had already expired cannot be
    // cancelled any more, and the stopping flag catches that case.
    if (ec || parts_->stopping) return;
    runHousekeeping();
    if (++parts_->ticks % kKeepAliveSeconds == 0) parts_->db->sendKeepAlive();
    // The timer is set again only after the work is done, so two runs never overlap and a slow one
    // delays the next.
    scheduleHousekeeping();
  }));
}

void Server::runHousekeeping() {
  Parts& p = *parts_;
  p.db->revokeExpired(p.clock->nowMs());
  p.roomService->housekeep();
  p.scoreService->housekeep();
  // The timer raises ticks after this call, so the first run sees 0 and prunes at once, then again
  // at 60, 120 and so on.
  if (p.ticks % 60 == 0) p.gate.prune();
  if (p.feed && p.ticks % 60 == 0) p.writer->write(&pruneChangeLog);
}

void Server::housekeep(std::function<void()> done) {
  asio::post(parts_->strand, [this, done = std::move(done)] {
    runHousekeeping();
    // Waits for the writer, so that what the run has just queued is durable before the caller goes
    // on.
    parts_->writer->whenDurable(done);
  });
}

void Server::operatorWrite(std::string instance, std::string path, Json value,
                           std::function<void(Status)> done) {
  // The same "set" the operator's command line runs, so an in-process write is checked alike.
  OperatorRequest request{"set", {{"instance", std::move(instance)},
                                  {"path", std::move(path)},
                                  {"value", std::move(value)}}};
  asio::post(parts_->strand, [this, request = std::move(request), done = std::move(done)] {
    // The command answers with the stored value; the caller is told only whether it worked.
    parts_->operatorCommands.run(request, [done](Result<Json> stored) {
      done(stored ? Status() : stored.failed());
    });
  });
}

std::size_t Server::bodyLimitFor(std::string_view target) const {
  return StorageHttp::isUpload(target) ? StorageHttp::kMaxObjectBytes : kMaxBodyBytes;
}

void Server::dispatch(Request request, std::shared_ptr<Exchange> exchange) {
  asio::post(parts_->strand, [this, request = std::move(request),
                              exchange = std::move(exchange)]() mutable {
    Parts& p = *parts_;
    // On a shared database, a room call first reads what the other instances acknowledged: a
    // room made or a seat taken a moment ago through another instance is there, and the call
    // decides on the room as it is.
    const std::string_view target = request.path;
    // While stopping, the catch-up is skipped and serve() answers 503. The view points into
    // request, so it must not be used after the move below.
    if (p.feed && !p.stopping && startsWith(target, "/functions/")) {
      return p.feed->catchUp([this, request = std::move(request),
                              exchange = std::move(exchange)]() mutable {
        serve(request, std::move(exchange));
      });
    }
    serve(request, std::move(exchange));
  });
}

void Server::serve(const Request& request, std::shared_ptr<Exchange> exchange) {
  Parts& p = *parts_;
  if (p.stopping) return exchange->reply(Response::error(503, "Server stopping"));
  const std::string_view path = request.path;
  // Answered on the strand like any other call, so an "ok" also shows that the strand is getting
  // through its work.
  if (path == "/healthz") return exchange->reply(Response::text(200, "ok"));
  Service* service = nullptr;
  // The prefixes end in a slash and exclude one another, so their order does not matter, and a
  // bare "/db" gets the 404.
  if (startsWith(path, "/db/")) service = p.rtdbHttp.get();
  else if (startsWith(path, "/auth/v1/")) service = p.authHttp.get();
  else if (startsWith(path, "/storage/v0/")) service = p.storageHttp.get();
  else if (startsWith(path, "/functions/")) service = p.roomService.get();
  else if (startsWith(path, "/scoreapi2/service/scoreapi/")) service = p.scoreService.get();
  if (!service) return exchange->reply(Response::error(404, "Not found"));
  try {
    // The exchange is passed on as a copy, not moved, because the handlers below still need it to
    // reply.
    service->handle(request, exchange);
  } catch (const std::exception& e) {
    // Server code reports failures as results and never throws; this is the net for what a
    // library may still throw (a failed allocation, a fault in Boost or nlohmann), so one call
    // gets a 500 and the server goes on.
    logLine(std::string("internal error: ") + e.what());
    exchange->reply(Response::error(500, "Internal error"));
  } catch (...) {
    logLine("internal error: an unknown exception");
    exchange->reply(Response::error(500, "Internal error"));
  }
}

}  // namespace qv::server
