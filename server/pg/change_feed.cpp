/*
 * Appends this instance's batches to a numbered change log in PostgreSQL, and reads the log back
 * to hand the records of other origins to the handler of their kind. Notifications, a one-second
 * timer, a new connection and catchUp() all lead to fetch(), which keeps one query under way at a
 * time and moves lastSeq_ forward through apply(). Records given to published() wait in own_ until
 * the log returns them. Handlers belong in place before start(), since a record without one is
 * passed over for good.
 */
#include "server/pg/change_feed.h"

#include "engine/net/json_reader.h"
#include "server/core/log.h"

#include <boost/asio/post.hpp>

#include <charconv>

namespace qv::server {

namespace asio = boost::asio;

namespace {

// Every instance's batches take this lock first, so their log numbers follow commit order and a
// reader never sees a later number before an earlier one.
constexpr std::int64_t kOrderLock = 0x71756f7276656c;  // "quorvel"

// Text that does not begin with a number, empty text included, gives 0.
std::int64_t toInt(const std::string& text) {
  std::int64_t n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

}  // namespace

ChangeFeed::ChangeFeed(asio::any_io_executor strand, std::string connection, std::string origin,
                       std::int64_t lastSeq, std::function<void(const std::string&)> onFatal)
    : strand_(strand),
      connection_(std::move(connection)),
      origin_(std::move(origin)),
      lastSeq_(lastSeq),
      onFatal_(std::move(onFatal)),
      timer_(strand) {}

ChangeFeed::~ChangeFeed() {
  if (conn_) conn_->close();
}

void ChangeFeed::on(const std::string& kind, Handler handler) {
  handlers_[kind] = std::move(handler);
}

void ChangeFeed::start() {
  // The notification's payload is ignored: fetch() reads everything past lastSeq_, so one wake-up
  // serves however many batches were committed.
  conn_ = std::make_shared<PgAsync>(
      strand_, connection_, [this](const std::string&) { fetch(); },
      [this] {
        logLine("change feed: the connection to the database broke; connecting again");
        reconnectLater();
      });
  connect();
  scheduleTick();
}

void ChangeFeed::stop() {
  // Set before the cancel and the close, so that a callback they set off sees it and does not
  // connect or fetch again.
  stopped_ = true;
  timer_.cancel();
  if (conn_) conn_->close();
}

void ChangeFeed::connect() {
  conn_->connect([this](Status connected) {
    if (stopped_) return;
    if (!connected) {
      logLine("change feed: " + connected.error());
      reconnectLater();
      return;
    }
    // Listening comes before the check, so a batch committed between the two is announced. If
    // LISTEN fails, the timer's fetches still bring the records, only later.
    conn_->query(std::string("LISTEN ") + kChannel, {}, [](Result<PgAsync::Rows> r) {
      if (!r) logLine("change feed: cannot listen: " + r.error());
    });
    checkNothingMissed();
  });
}

void ChangeFeed::reconnectLater() {
  if (stopped_) return;
  // The handler holds the timer too; without that it would be destroyed on return and the wait
  // cancelled.
  auto retry = std::make_shared<asio::steady_timer>(strand_, std::chrono::seconds(1));
  retry->async_wait([this, retry](boost::system::error_code ec) {
    if (!ec && !stopped_) connect();
  });
}

void ChangeFeed::checkNothingMissed() {
  // Records older than the log keeps are gone: an instance that was away for longer than that
  // cannot catch up and must load everything again.
  conn_->query(
      "SELECT (SELECT seq FROM quorvel_change_head), (SELECT MIN(seq) FROM quorvel_change)", {},
      [this](Result<PgAsync::Rows> r) {
        if (!r || r->empty()) {
          if (!r) logLine("change feed: " + r.error());
          return;
        }
        const std::int64_t head = toInt((*r)[0][0]);
        const std::string& oldest = (*r)[0][1];
        // With lastSeq_ at 10, an oldest record of 11 lets reading go on, while 12 means record 11
        // is gone. An empty log is a loss as well once the head is past 10.
        const bool missed = head > lastSeq_ && (oldest.empty() || toInt(oldest) > lastSeq_ + 1);
        if (missed && !failed_) {
          failed_ = true;
          onFatal_("this instance fell behind the shared change log (it holds " +
                   std::to_string(lastSeq_) + ", the log starts after that)");
          return;
        }
        fetch();
      });
}

void ChangeFeed::scheduleTick() {
  timer_.expires_after(std::chrono::seconds(1));
  timer_.async_wait([this](boost::system::error_code ec) {
    if (ec || stopped_) return;
    fetch();
    scheduleTick();
  });
}

void ChangeFeed::catchUp(std::function<void()> then) {
  if (stopped_ || failed_ || !conn_ || !conn_->connected()) {
    asio::post(strand_, std::move(then));
    return;
  }
  // Not put straight into reading_: a query already under way may have looked at the log before
  // the record this caller needs was committed.
  waiting_.push_back(std::move(then));
  fetch();
}

void ChangeFeed::fetch() {
  if (stopped_ || failed_ || !conn_ || !conn_->connected()) {
    serveWithWhatIsHere(reading_);
    serveWithWhatIsHere(waiting_);
    return;
  }
  // A second query would start from the same lastSeq_ and return the same rows, which apply()
  // would take for a break in the numbering. The request is remembered instead.
  if (fetching_) {
    fetchAgain_ = true;
    return;
  }
  fetching_ = true;
  for (auto& w : waiting_) reading_.push_back(std::move(w));
  waiting_.clear();
  conn_->query(
      "SELECT seq, origin, kind, body FROM quorvel_change WHERE seq > $1 ORDER BY seq LIMIT " +
          std::to_string(kFetchRows),
      {std::to_string(lastSeq_)}, [this](Result<PgAsync::Rows> rows) {
        fetching_ = false;
        if (stopped_) return;
        if (!rows) {
          logLine("change feed: cannot read the change log: " + rows.error());
          serveWithWhatIsHere(reading_);
          return;
        }
        for (const auto& row : *rows) {
          // Callers left in reading_ are served by the next fetch(), which sees failed_ and no
          // longer waits for the log.
          if (failed_) return;
          apply(row);
        }
        // A full page may not be the end of the log. With 300 records outstanding, the first query
        // brings 256 and the second 44, and only then do the callers in reading_ run.
        const bool full = rows->size() == static_cast<std::size_t>(kFetchRows);
        if (!full) {
          for (auto& w : reading_) w();
          reading_.clear();
        }
        const bool more = full || fetchAgain_ || !waiting_.empty();
        fetchAgain_ = false;
        if (more) fetch();
      });
}

void ChangeFeed::serveWithWhatIsHere(std::vector<std::function<void()>>& waiters) {
  for (auto& w : waiters) asio::post(strand_, std::move(w));
  waiters.clear();
}

void ChangeFeed::apply(const std::vector<std::string>& row) {
  const std::int64_t seq = toInt(row[0]);
  // append() numbers records without gaps, so after 5 only 6 is acceptable; a 7 means a change
  // this instance would never apply.
  if (seq != lastSeq_ + 1) {
    failed_ = true;
    onFatal_("the shared change log skips from " + std::to_string(lastSeq_) + " to " +
             std::to_string(seq));
    return;
  }
  // Moved on before the kind and the body are examined, so a record that is left out is not read
  // again.
  lastSeq_ = seq;
  const std::string& kind = row[2];
  // Own records skip the handlers. They return in the order they were published, so only the front
  // of own_ can match.
  if (row[1] == origin_) {
    if (own_.empty() || own_.front().kind != kind) {
      logLine("change feed: record " + row[0] + " of this instance was not expected here");
    } else {
      own_.pop_front();
    }
    return;
  }
  const auto handler = handlers_.find(kind);
  if (handler == handlers_.end()) {
    logLine("change feed: record " + row[0] + " of unknown kind " + kind + " left out");
    return;
  }
  const auto body = qv::readJson(row[3], {.maxBytes = std::size_t{64} << 20, .maxDepth = 128}).value;
  if (!body) {
    logLine("change feed: record " + row[0] + " is not JSON; left out");
    return;
  }
  // These point into own_, so a handler must not keep them beyond its call.
  std::vector<const Json*> later;
  for (const auto& mine : own_) {
    if (mine.kind == kind) later.push_back(&mine.body);
  }
  handler->second(*body, later);
}

void ChangeFeed::published(const ChangeRecord& record) { own_.push_back(record); }

// Needs an open transaction, as the lock lasts until that transaction ends. The result is true for
// a batch written or empty, and false for one the log already holds.
Result<bool> ChangeFeed::append(SqlDatabase& db, const std::vector<ChangeRecord>& records,
                                std::uint64_t batch) {
  if (Status s = db.prepare("SELECT pg_advisory_xact_lock(?1)").bind(1, kOrderLock).run(); !s) {
    return s.failed();
  }
  if (records.empty()) return true;
  bool committedBefore = false;
  // Origin and batch number together identify a batch, so an origin must not use a number twice:
  // the second batch would be taken for a repeat and dropped.
  const Status looked =
      db.prepare("SELECT 1 FROM quorvel_change WHERE origin = ?1 AND batch = ?2 LIMIT 1")
          .bind(1, origin_)
          .bind(2, static_cast<std::int64_t>(batch))
          .forEachRow([&](const Statement&) { committedBefore = true; });
  if (!looked) return looked.failed();
  if (committedBefore) {
    logLine("change feed: batch " + std::to_string(batch) +
            " was committed before its connection broke; not written again");
    return false;
  }
  // One statement for the whole batch: a round trip per record would hold the order lock, and so
  // every instance's writer, that much longer.
  Json rows = Json::array();
  // The body travels as a string inside the array, so the statement's ->>1 gives back its exact
  // text.
  for (const auto& r : records) rows.push_back(Json::array({r.kind, toText(r.body)}));
  // With the head at 10 and three records, the head becomes 13 and the rows get 13 - 3 + n, that
  // is 11, 12 and 13. A rollback takes back head and rows together, and PostgreSQL delivers the
  // notification only on commit.
  const Status logged =
      db.prepare(std::string("WITH head AS (UPDATE quorvel_change_head SET seq = seq + ?1 "
                             "RETURNING seq), "
                             "added AS (INSERT INTO quorvel_change (seq, origin, batch, kind, body) "
                             "SELECT head.seq - ?1 + r.n, ?2, ?3, r.e->>0, r.e->>1 "
                             "FROM head, json_array_elements(?4::json) WITH ORDINALITY AS r(e, n)) "
                             "SELECT pg_notify('") +
                 kChannel + "', seq::text) FROM head")
          .bind(1, static_cast<std::int64_t>(records.size()))
          .bind(2, origin_)
          .bind(3, static_cast<std::int64_t>(batch))
          .bind(4, toText(rows))
          .run();
  if (!logged) return logged.failed();
  return true;
}

}  // namespace qv::server
