/*
 * Reads requests from one connection, hands them to the router and writes back a reply or a
 * chunked event stream. readRequest() sets up a fresh parser, and parseBuffered() and readMore()
 * take turns until admitHeader() has accepted the header and dispatch() can pass the request on.
 * The router answers through an exchange, whose calls are posted back to the strand and matched by
 * sequence number. After a kept-alive reply the cycle starts again; a stream or an early refusal
 * ends the connection. Pending handlers hold a shared_ptr to the session, and closed_ tells late
 * ones to do nothing.
 */
#include "server/http/http_session.h"

#include "server/core/log.h"
#include "server/http/url.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <chrono>

namespace qv::server {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace asio = boost::asio;

namespace {

// Applied twice: by the parser while the header arrives, and in dispatch() to header and trailer
// fields together.
constexpr std::size_t kHeaderLimit = 16 * 1024;
// The read buffer holds only what the parser has not taken yet: part of a header, a chunk line
// or a trailer. The parser takes a trailer only once all of it has arrived, so this bound is
// what keeps a trailer from growing without end.
constexpr std::size_t kReadBufferLimit = kHeaderLimit + 1024;
constexpr const char* kFieldsTooLarge = "Request header fields too large";
// Counts chunks still waiting in chunks_; the one being written has already been subtracted.
constexpr std::size_t kMaxQueuedStreamBytes = 8 * 1024 * 1024;
// Above every route's limit, so a declared length can be refused with 413 after the header.
constexpr std::uint64_t kLargestBody = 1ULL << 40;
// A body (an upload of a few megabytes on a slow link) has this long once its header is in.
constexpr auto kBodyTime = std::chrono::seconds(60);
// After an early refusal the rest of the request is read and dropped for a while, so closing
// does not reset the connection before the client has read the refusal.
constexpr auto kLingerTime = std::chrono::seconds(2);
// Ends the linger early when the client keeps sending fast, whatever is left of kLingerTime.
constexpr std::size_t kLingerBytes = 8 * 1024 * 1024;

// Header and trailer fields as they stood on the wire.
std::size_t fieldBytes(const http::fields& fields) {
  std::size_t n = 0;
  // The 4 stands for the ": " after the name and the CRLF after the value: "Host: a" counts 4 + 1
  // + 4 = 9 bytes.
  for (const auto& field : fields) n += field.name_string().size() + field.value().size() + 4;
  return n;
}

// Verbs without a case of their own become Other; their text still reaches the router in
// Request::methodName.
Method methodOf(http::verb verb) {
  switch (verb) {
    case http::verb::get: return Method::Get;
    case http::verb::put: return Method::Put;
    case http::verb::patch: return Method::Patch;
    case http::verb::post: return Method::Post;
    case http::verb::delete_: return Method::Delete;
    default: return Method::Other;
  }
}

// One request's answer side; only the first reply counts.
class SessionExchange final : public Exchange {
 public:
  SessionExchange(std::shared_ptr<HttpSession> session, std::uint64_t sequence)
      : session_(std::move(session)), sequence_(sequence) {}
  // Runs when the last holder lets go. A handler that forgot the exchange, or threw while holding
  // it, thus still gets its client a 500 instead of an endless wait.
  ~SessionExchange() override {
    if (!used_) session_->replyTo(sequence_, Response::error(500, "no reply"));
  }
  void reply(Response response) override {
    if (used_) return;
    used_ = true;
    session_->replyTo(sequence_, std::move(response));
  }
  // Returns null once a reply or stream has been started. Marking the exchange used keeps the
  // destructor from sending a 500 into the stream.
  std::shared_ptr<StreamSink> openEventStream() override {
    if (used_) return nullptr;
    used_ = true;
    return session_->openStreamFor(sequence_);
  }

 private:
  std::shared_ptr<HttpSession> session_;
  std::uint64_t sequence_;
  bool used_ = false;
};

}  // namespace

HttpSession::HttpSession(asio::ip::tcp::socket socket, Router& router,
                         std::shared_ptr<SessionRegistry> registry, std::uint64_t id,
                         std::chrono::seconds idleTimeout)
    : stream_(std::move(socket)),
      router_(router),
      registry_(std::move(registry)),
      id_(id),
      idleTimeout_(idleTimeout),
      buffer_(kReadBufferLimit) {
  // The error_code overloads keep a peer that has already gone from making the constructor throw;
  // remote_ then stays empty.
  beast::error_code ec;
  const auto endpoint = stream_.socket().remote_endpoint(ec);
  if (!ec) remote_ = endpoint.address().to_string();
  stream_.socket().set_option(asio::ip::tcp::no_delay(true), ec);
}

// The id is given back when the last handler or sink releases the session, which can be well after
// shutdown() closed the socket.
HttpSession::~HttpSession() { registry_->forget(id_); }

template <typename Step>
void HttpSession::guarded(Step&& step) noexcept {
  try {
    step();
  } catch (const std::exception& e) {
    recover(e.what());
  } catch (...) {
    recover("an unknown exception");
  }
}

// Sending the 500 can itself throw, for instance when memory is short; that second fault is
// swallowed and the connection is simply closed.
void HttpSession::recover(std::string_view what) noexcept {
  try {
    logLine("connection " + std::to_string(id_) + ": internal error: " + std::string(what));
    // A 500 can still be written only while no reply, stream or write has begun.
    if (!closed_ && !streaming_ && !writing_ && !awaitingReply_ && !lingering_) {
      return rejectEarly(500, "Internal error");
    }
  } catch (...) {
  }
  shutdown();
}

// Needs the session to be owned by a shared_ptr already, so it cannot be called from the
// constructor.
void HttpSession::start() {
  asio::dispatch(stream_.get_executor(),
                 [self = shared_from_this()] { self->guarded([&] { self->readRequest(); }); });
}

void HttpSession::close() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] { self->shutdown(); });
}

void HttpSession::readRequest() {
  if (closed_) return;
  // A parser handles one message only, so each request gets a new one. buffer_ is kept, as it may
  // already hold the start of the next request.
  parser_.emplace();
  parser_->header_limit(kHeaderLimit);
  // A declared length is checked against the limit while the header is parsed, before the
  // target is known: admit the largest, then apply the target's own limit below.
  parser_->body_limit(kLargestBody);
  headerChecked_ = false;
  // Emptied so that a refusal before the header is complete is not logged under the previous
  // request's method and target.
  methodName_.clear();
  target_.clear();
  pending_ = Request{};
  // One deadline for the whole header, so a client trickling bytes cannot stretch it.
  stream_.expires_after(idleTimeout_);
  // Parse before reading: a pipelined request may be waiting in buffer_ in full, and the client
  // might send nothing more.
  parseBuffered();
}

void HttpSession::readMore() {
  // The room is zero once kReadBufferLimit bytes (16384 + 1024 = 17408) sit in the buffer without
  // the parser taking them.
  const std::size_t room = beast::read_size(buffer_, 64 * 1024);
  if (room == 0) return rejectEarly(431, kFieldsTooLarge);
  stream_.async_read_some(buffer_.prepare(room), [self = shared_from_this()](
                                                     beast::error_code ec, std::size_t bytes) {
    self->guarded([&] { self->onRead(ec, bytes); });
  });
}

void HttpSession::onRead(beast::error_code ec, std::size_t bytes) {
  if (closed_) return;
  buffer_.commit(bytes);
  // End of stream, time-out or reset: nobody is left to answer.
  if (ec) return shutdown();
  parseBuffered();
}

// Feeds the parser until it wants more bytes, fails or completes the message. One put() may stop
// at a boundary such as the end of the header, hence the loop.
void HttpSession::parseBuffered() {
  while (buffer_.size() > 0) {
    beast::error_code ec;
    std::size_t used = 0;
    try {
      used = parser_->put(buffer_.data(), ec);
    } catch (const std::length_error&) {
      // The parser's field store refuses a field it cannot hold.
      return rejectEarly(431, kFieldsTooLarge);
    }
    // Done before looking at ec, since bytes taken along with need_more must not be fed to the
    // parser twice.
    buffer_.consume(used);
    if (ec == http::error::need_more) break;
    if (ec) return onParseError(ec);
    // Runs once per request, so that the route's own limit is in force before the body is
    // collected.
    if (!headerChecked_ && parser_->is_header_done()) {
      headerChecked_ = true;
      if (!admitHeader()) return;
    }
    if (parser_->is_done()) return dispatch();
    // No progress and no error: without this exit the loop would spin on the same bytes.
    if (used == 0) break;
  }
  readMore();
}

// Applies the route's body limit and copies what the router needs out of the parser. On false the
// refusal is already being written, and the caller must not read on.
bool HttpSession::admitHeader() {
  const auto& header = parser_->get();
  target_ = std::string(header.target());
  methodName_ = std::string(header.method_string());
  const std::size_t limit = router_.bodyLimitFor(target_);
  const auto declared = parser_->content_length();
  // With a limit of 1024, a declared length of 2000 is refused here. A chunked body declares none,
  // so the parser enforces the limit as the chunks arrive and onParseError() answers 413.
  if (declared && *declared > limit) {
    rejectEarly(413, "Request body too large");
    return false;
  }
  parser_->body_limit(limit);
  stream_.expires_after(kBodyTime);
  pending_.method = methodOf(header.method());
  pending_.methodName = methodName_;
  pending_.target = target_;
  // For "/a?b=1" q is 2: the path is "/a" and the query is parsed from "b=1". Without a '?' q is
  // npos and the path is the whole target.
  const auto q = target_.find('?');
  pending_.path = target_.substr(0, q);
  if (q != std::string::npos) pending_.query = parseQuery(std::string_view(target_).substr(q + 1));
  pending_.contentType = std::string(header[http::field::content_type]);
  pending_.accept = std::string(header[http::field::accept]);
  pending_.authorization = std::string(header[http::field::authorization]);
  pending_.remoteAddress = remote_;
  return true;
}

bool HttpSession::isMalformed(beast::error_code ec) {
  // The two excluded codes share the parser's error category but mean that the connection ended,
  // not that the bytes were wrong.
  return ec.category() == make_error_code(http::error::bad_method).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

void HttpSession::onParseError(beast::error_code ec) {
  // Both limit errors belong to the same category isMalformed() looks for, so they must be tested
  // first or they would be answered with 400.
  if (ec == http::error::header_limit) return rejectEarly(431, kFieldsTooLarge);
  if (ec == http::error::body_limit) return rejectEarly(413, "Request body too large");
  if (isMalformed(ec)) return rejectEarly(400, "Malformed request");
  shutdown();
}

void HttpSession::dispatch() {
  auto message = parser_->release();
  // Trailer fields land beside the header's: together they keep the header's limit.
  if (fieldBytes(message.base()) > kHeaderLimit) {
    return rejectEarly(431, kFieldsTooLarge);
  }
  keepAlive_ = message.keep_alive();
  Request request = std::move(pending_);
  request.body = std::move(message.body());
  awaitingReply_ = true;
  // Raised before the exchange is made, so that a late answer to an earlier request carries an old
  // number and is dropped in replyTo().
  ++sequence_;
  // The handler may take as long as it needs; writeResponse() sets a deadline again.
  stream_.expires_never();
  const auto exchange = std::make_shared<SessionExchange>(shared_from_this(), sequence_);
  try {
    router_.dispatch(std::move(request), exchange);
  } catch (const std::exception& e) {
    // If the handler had already replied before it threw, this reply is ignored by the exchange.
    // Anything not derived from std::exception goes on to guarded(), which closes without a 500
    // because awaitingReply_ is set.
    logLine(std::string("internal error: ") + e.what());
    exchange->reply(Response::error(500, "Internal error"));
  }
}

void HttpSession::replyTo(std::uint64_t sequence, Response response) {
  asio::post(stream_.get_executor(),
             [self = shared_from_this(), sequence, r = std::move(response)]() mutable {
               if (self->closed_ || !self->awaitingReply_ || sequence != self->sequence_) return;
               // Cleared before writing, so that if building the message throws, recover() still
               // sees a connection on which a 500 can be sent.
               self->awaitingReply_ = false;
               self->guarded([&] { self->writeResponse(std::move(r), self->keepAlive_); });
             });
}

void HttpSession::rejectEarly(unsigned status, const std::string& message) {
  logRequestError(methodName_.empty() ? "-" : methodName_, target_, status, message);
  Response r = Response::error(status, message);
  // The refusal was logged above; a reason left in place would make writeResponse() log it again.
  r.logReason.clear();
  // Set before the write starts, because its completion reads the flag to choose between lingering
  // and closing at once.
  lingering_ = true;
  writeResponse(std::move(r), false);
}

void HttpSession::lingerThenClose() {
  beast::error_code ec;
  // Closes only the sending side: the client sees the end of the reply while its remaining bytes
  // can still be received.
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
  if (ec) return shutdown();
  // Set once for the whole linger and not renewed by drainUnread(), so a client that keeps
  // trickling bytes cannot prolong it.
  stream_.expires_after(kLingerTime);
  drained_ = 0;
  drainUnread();
}

void HttpSession::drainUnread() {
  buffer_.clear();
  stream_.async_read_some(
      buffer_.prepare(beast::read_size(buffer_, 64 * 1024)),
      [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
        self->guarded([&] {
          self->drained_ += bytes;
          if (ec || self->drained_ > kLingerBytes) return self->shutdown();
          self->drainUnread();
        });
      });
}

void HttpSession::writeResponse(Response response, bool keepAlive) {
  if (!response.logReason.empty()) {
    logRequestError(methodName_, target_, response.status, response.logReason);
  }
  auto message = std::make_shared<http::response<http::string_body>>();
  message->version(11);
  message->result(response.status);
  message->set(http::field::server, "quorvel-server");
  if (!response.contentType.empty()) message->set(http::field::content_type, response.contentType);
  for (const auto& [name, value] : response.headers) message->set(name, value);
  message->body() = std::move(response.body);
  message->keep_alive(keepAlive);
  // Derives Content-Length from the body, so it has to come after the body is set.
  message->prepare_payload();
  writing_ = message;
  stream_.expires_after(idleTimeout_);
  http::async_write(stream_, *message,
                    [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                      // Reset before the next step, so that a fault while starting the next
                      // request can still be answered with a 500.
                      self->writing_.reset();
                      self->guarded([&] {
                        if (ec) return self->shutdown();
                        if (!keepAlive) return self->lingering_ ? self->lingerThenClose()
                                                                : self->shutdown();
                        self->readRequest();
                      });
                    });
}

std::shared_ptr<StreamSink> HttpSession::openStreamFor(std::uint64_t sequence) {
  auto self = shared_from_this();
  asio::post(stream_.get_executor(), [self, sequence] {
    if (self->closed_ || !self->awaitingReply_ || sequence != self->sequence_) return;
    self->awaitingReply_ = false;
    self->streaming_ = true;
    self->guarded([&] { self->writeStreamHeader(); });
  });
  // The session is its own sink and is returned before the header is written. Chunks sent
  // meanwhile are posted behind the handler above or queued in chunks_, so the header goes out
  // first.
  return self;
}

void HttpSession::writeStreamHeader() {
  auto header = std::make_shared<std::string>(
      "HTTP/1.1 200 OK\r\n"
      "Server: quorvel-server\r\n"
      "Content-Type: text/event-stream; charset=utf-8\r\n"
      "Cache-Control: no-cache\r\n"
      "Connection: close\r\n"
      "Transfer-Encoding: chunked\r\n\r\n");
  // The header counts as a write in flight; otherwise send() could start a second write that
  // overlaps it.
  chunkInFlight_ = true;
  stream_.expires_never();
  asio::async_write(stream_, asio::buffer(*header),
                    [self = shared_from_this(), header](beast::error_code ec, std::size_t) {
                      self->chunkInFlight_ = false;
                      if (ec) return self->shutdown();
                      self->guarded([&] {
                        self->watchForClose();
                        self->writeNextChunk();
                      });
                    });
}

// Callable from other threads, since the work is posted. Chunks arriving after finish() or after
// the close are dropped.
void HttpSession::send(std::shared_ptr<const std::string> chunk) {
  asio::post(stream_.get_executor(), [self = shared_from_this(), c = std::move(chunk)]() mutable {
    if (self->closed_ || self->finishing_) return;
    self->guarded([&] {
      self->queuedBytes_ += c->size();
      // The new chunk is counted first, so a single chunk above the limit closes the stream too.
      if (self->queuedBytes_ > kMaxQueuedStreamBytes) {
        logLine("stream closed: the client reads too slowly");
        return self->shutdown();
      }
      self->chunks_.push_back(std::move(c));
      if (self->streaming_ && !self->chunkInFlight_) self->writeNextChunk();
    });
  });
}

void HttpSession::finish() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    if (self->closed_ || self->finishing_) return;
    self->finishing_ = true;
    self->guarded([&] {
      // With a write in flight nothing is started here: its completion calls writeNextChunk(),
      // which sends what is queued and then the final chunk.
      if (self->streaming_ && !self->chunkInFlight_) self->writeNextChunk();
      if (!self->streaming_ && !self->awaitingReply_) self->shutdown();
    });
  });
}

// Writes one chunk at a time, each completion starting the next. With an empty queue it returns
// idle, or ends the stream if finish() was called.
void HttpSession::writeNextChunk() {
  if (closed_ || chunkInFlight_) return;
  if (chunks_.empty()) {
    if (!finishing_) return;
    chunkInFlight_ = true;
    static const std::string kLast = "0\r\n\r\n";
    asio::async_write(stream_, asio::buffer(kLast),
                      [self = shared_from_this()](beast::error_code, std::size_t) {
                        self->chunkInFlight_ = false;
                        self->shutdown();
                      });
    return;
  }
  // Kept in a member, like chunkHead_, because the write refers to the bytes without copying them
  // until it completes.
  chunkBody_ = std::move(chunks_.front());
  chunks_.pop_front();
  queuedBytes_ -= chunkBody_->size();
  char size[24];
  // The size goes out in hex: a chunk of 26 bytes is headed "1a\r\n".
  const int n = std::snprintf(size, sizeof size, "%zx\r\n", chunkBody_->size());
  chunkHead_.assign(size, static_cast<std::size_t>(n));
  static const std::string kCrLf = "\r\n";
  const std::array<asio::const_buffer, 3> buffers{asio::buffer(chunkHead_),
                                                  asio::buffer(*chunkBody_), asio::buffer(kCrLf)};
  chunkInFlight_ = true;
  asio::async_write(stream_, buffers, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    self->chunkInFlight_ = false;
    self->chunkBody_.reset();
    if (ec) return self->shutdown();
    self->guarded([&] { self->writeNextChunk(); });
  });
}

// A read is kept pending so that a client leaving is noticed even while there is nothing to send.
// The bytes read are dropped.
void HttpSession::watchForClose() {
  stream_.socket().async_read_some(
      asio::buffer(closeProbe_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec) return self->shutdown();
        self->watchForClose();
      });
}

// Holds one handler; a later call replaces it. If the connection has already ended, the handler
// runs at once instead of being lost.
void HttpSession::onClosed(std::function<void()> handler) {
  asio::post(stream_.get_executor(), [self = shared_from_this(), h = std::move(handler)]() mutable {
    if (self->closed_) {
      runClosedHandler(h);
    } else {
      self->closedHandler_ = std::move(h);
    }
  });
}

void HttpSession::shutdown() noexcept {
  if (closed_) return;
  // Set before anything else: closing the socket makes pending operations complete with an error,
  // and their handlers must find the session closed.
  closed_ = true;
  chunks_.clear();
  queuedBytes_ = 0;
  beast::error_code ec;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  stream_.socket().close(ec);
  if (closedHandler_) {
    // Moved out first, so that it runs once and what it captured is released afterwards, even if
    // that includes this session.
    auto h = std::move(closedHandler_);
    closedHandler_ = nullptr;
    runClosedHandler(h);
  }
}

void HttpSession::runClosedHandler(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    logLine(std::string("internal error when a connection ended: ") + e.what());
  } catch (...) {
    logLine("internal error when a connection ended");
  }
}

}  // namespace qv::server
