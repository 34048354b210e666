/*
 * Drives libpq's nonblocking interface by waiting on its socket. connect() steps through the
 * handshake with pollConnect(); once that succeeds, a read wait is kept armed, and onReadable()
 * takes in notifications and results. query() appends to queue_, whose front is the query on the
 * wire while inFlight_ is set; its rows or first error gather in rows_ and error_ until libpq
 * reports the end. A failure on the open connection goes through fail(), which closes, fails the
 * queue and then reports the break.
 */
#include "server/pg/pg_async.h"

#include <boost/asio/post.hpp>

namespace qv::server {

namespace asio = boost::asio;

PgAsync::PgAsync(asio::any_io_executor executor, std::string connection,
                 std::function<void(const std::string&)> onNotify, std::function<void()> onBroken)
    : executor_(std::move(executor)),
      connection_(std::move(connection)),
      onNotify_(std::move(onNotify)),
      onBroken_(std::move(onBroken)) {}

PgAsync::~PgAsync() {
  // libpq owns the descriptor and PQfinish closes it, so Asio has to let go of it first or it
  // would be closed twice.
  if (socket_) socket_->release();
  PQfinish(conn_);
}

void PgAsync::close() {
  open_ = false;
  if (socket_) {
    socket_->cancel();
    socket_->release();
    socket_.reset();
  }
  PQfinish(conn_);
  conn_ = nullptr;
  // The queue is emptied before the callbacks run, so one that calls query() or connect() cannot
  // disturb this loop.
  std::deque<Query> waiting;
  waiting.swap(queue_);
  inFlight_ = false;
  for (auto& q : waiting) q.done(failure("the connection to the database was closed"));
}

void PgAsync::connect(std::function<void(Status)> done) {
  close();
  connected_ = std::move(done);
  conn_ = PQconnectStart(connection_.c_str());
  if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
    const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
    PQfinish(conn_);
    conn_ = nullptr;
    // Posted rather than called, so `done` does not run inside connect() itself.
    asio::post(executor_, [done = std::move(connected_), why] {
      done(failure("cannot reach the database: " + why));
    });
    return;
  }
  // libpq wants the first wait after PQconnectStart to be for writing, before PQconnectPoll is
  // called at all.
  pollConnect(PGRES_POLLING_WRITING);
}

// libpq may change sockets while it tries several addresses, so the wrapper is replaced when the
// descriptor number differs.
void PgAsync::watchSocket() {
  const int fd = PQsocket(conn_);
  if (socket_ && socket_->native_handle() == fd) return;
  if (socket_) socket_->release();
  socket_ = std::make_unique<asio::posix::stream_descriptor>(executor_, fd);
}

void PgAsync::pollConnect(PostgresPollingStatusType status) {
  if (status == PGRES_POLLING_FAILED) {
    // The message lives in conn_, which close() frees, so it is copied first. The callback is
    // moved out because it may call connect() again, which sets connected_ anew.
    const std::string why = PQerrorMessage(conn_);
    auto done = std::move(connected_);
    close();
    done(failure("cannot reach the database: " + why));
    return;
  }
  if (status == PGRES_POLLING_OK) {
    PQsetnonblocking(conn_, 1);
    watchSocket();
    open_ = true;
    waitReadable();
    auto done = std::move(connected_);
    done({});
    return;
  }
  watchSocket();
  const auto wait = status == PGRES_POLLING_READING ? asio::posix::descriptor_base::wait_read
                                                    : asio::posix::descriptor_base::wait_write;
  socket_->async_wait(wait, [self = shared_from_this()](boost::system::error_code ec) {
    // close() cancels this wait and nulls conn_; a handler already queued can still arrive, hence
    // both checks.
    if (ec || !self->conn_) return;
    self->pollConnect(PQconnectPoll(self->conn_));
  });
}

void PgAsync::waitReadable() {
  // reading_ keeps a second read wait from being started while one is pending.
  if (reading_ || !socket_) return;
  reading_ = true;
  socket_->async_wait(asio::posix::descriptor_base::wait_read,
                      [self = shared_from_this()](boost::system::error_code ec) {
                        self->reading_ = false;
                        if (ec || !self->open_) return;
                        self->onReadable();
                      });
}

void PgAsync::waitWritable(std::function<void()> then) {
  socket_->async_wait(asio::posix::descriptor_base::wait_write,
                      [self = shared_from_this(), then = std::move(then)](
                          boost::system::error_code ec) {
                        if (ec || !self->open_) return;
                        then();
                      });
}

void PgAsync::onReadable() {
  if (!PQconsumeInput(conn_)) {
    fail(PQerrorMessage(conn_));
    return;
  }
  while (PGnotify* n = PQnotifies(conn_)) {
    const std::string payload = n->extra ? n->extra : "";
    PQfreemem(n);
    onNotify_(payload);
    // The callback may have closed the connection, leaving conn_ null for the next PQnotifies.
    if (!open_) return;
  }
  if (inFlight_) collectResults();
  if (open_) waitReadable();
}

void PgAsync::query(std::string sql, std::vector<std::string> params, Done done) {
  if (!open_) {
    asio::post(executor_, [done = std::move(done)] {
      done(failure("no connection to the database"));
    });
    return;
  }
  queue_.push_back({std::move(sql), std::move(params), std::move(done)});
  sendNext();
}

void PgAsync::sendNext() {
  if (inFlight_ || queue_.empty() || !open_) return;
  // The query stays at the front while it runs: collectResults() takes its callback from there,
  // and close() fails it with the rest if the connection breaks.
  const Query& q = queue_.front();
  std::vector<const char*> values;
  for (const auto& p : q.params) values.push_back(p.c_str());
  if (!PQsendQueryParams(conn_, q.sql.c_str(), static_cast<int>(values.size()), nullptr,
                         values.data(), nullptr, nullptr, 0)) {
    fail(PQerrorMessage(conn_));
    return;
  }
  inFlight_ = true;
  rows_.clear();
  error_.clear();
  flush();
}

// PQflush returns 0 when all is sent, 1 when some is left and -1 on error. While the rest waits
// for a writable socket, the read wait goes on taking input, so the two sides cannot block each
// other.
void PgAsync::flush() {
  const int left = PQflush(conn_);
  if (left < 0) {
    fail(PQerrorMessage(conn_));
  } else if (left > 0) {
    // The bare `this` is enough, since the handler in waitWritable() holds a shared pointer while
    // it calls this.
    waitWritable([this] { flush(); });
  }
}

void PgAsync::collectResults() {
  // When libpq needs more input the loop stops, and what rows_ holds so far is kept for the next
  // readable event.
  while (!PQisBusy(conn_)) {
    PGresult* r = PQgetResult(conn_);
    if (!r) {
      // A null result ends the query. The outcome is built before sendNext(), which clears rows_
      // and error_, and inFlight_ drops first or sendNext() would return at once. With A and B
      // queued, B is sent and then A's callback runs, last because it may close the connection.
      Query q = std::move(queue_.front());
      queue_.pop_front();
      inFlight_ = false;
      Result<Rows> outcome =
          error_.empty() ? Result<Rows>(std::move(rows_)) : Result<Rows>(failure(error_));
      rows_.clear();
      sendNext();
      q.done(std::move(outcome));
      return;
    }
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK) {
      const int columns = PQnfields(r);
      for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
          row.emplace_back(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c)));
        }
        rows_.push_back(std::move(row));
      }
    } else if (status != PGRES_COMMAND_OK && error_.empty()) {
      // The first error is kept, and it replaces any rows already gathered.
      error_ = PQresultErrorMessage(r);
    }
    PQclear(r);
  }
}

void PgAsync::fail(const std::string& why) {
  // Read before close() clears it, so a connection already closed is not reported as broken again.
  const bool wasOpen = open_;
  error_ = why;
  close();
  if (wasOpen && onBroken_) onBroken_();
}

}  // namespace qv::server
