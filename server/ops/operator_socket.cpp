/*
 * Accepts connections on a Unix-domain socket and hands each admitted one to a session, which
 * lives as long as some pending handler or reply callback holds it. A session reads up to a
 * newline, runs the parsed request through the command table, writes one line back and closes. The
 * sessions share a counter that caps how many are open at once. Accepting, reading, timing and
 * writing all complete on one strand, so the shared state needs no lock.
 */
#include "server/ops/operator_socket.h"

#include "server/core/log.h"

#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::server {

namespace asio = boost::asio;
using Local = asio::local::stream_protocol;

// One operator connection: reads the request line, runs it, writes the reply and closes.
class OperatorSocket::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Local::socket socket, Strand strand, const OperatorCommands& commands,
          std::shared_ptr<std::size_t> count)
      : socket_(std::move(socket)), timer_(strand), commands_(commands), count_(std::move(count)) {
    // The counter is shared rather than referenced, so a session destroyed after the
    // OperatorSocket still has one to lower.
    ++*count_;
  }
  ~Session() { --*count_; }

  void start() {
    timer_.expires_after(std::chrono::seconds(kRequestTimeoutSeconds));
    // Closing the socket makes the pending read end with an error, and onRequest then drops the
    // session. A cancelled timer arrives with an error and closes nothing.
    timer_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
      if (!ec) self->socket_.close(ec);
    });
    // The extra byte leaves room for the newline after a request of exactly the largest size. If
    // the buffer fills without a newline, the read ends with not_found.
    asio::async_read_until(
        socket_, asio::dynamic_buffer(buffer_, kMaxOperatorRequestBytes + 1), '\n',
        [self = shared_from_this()](boost::system::error_code ec, std::size_t length) {
          self->onRequest(ec, length);
        });
  }

 private:
  void onRequest(boost::system::error_code ec, std::size_t length) {
    if (ec == asio::error::not_found) return answer(failure("the request is too large"));
    // The time limit covers only reading the request; a command may take longer to reply.
    timer_.cancel();
    if (ec) return;  // the peer left or the time ran out
    // length counts the newline, which the parser does not take. Bytes read beyond it stay in the
    // buffer unused.
    Result<OperatorRequest> request =
        parseOperatorRequest(std::string_view(buffer_).substr(0, length - 1));
    if (!request) return answer(request.failed());
    // The callback holds the session, so a command may reply later. If it drops the callback
    // instead, the session ends and the peer sees the connection close without a reply.
    commands_.run(*request, [self = shared_from_this()](Result<Json> outcome) {
      self->answer(std::move(outcome));
    });
  }

  void answer(const Result<Json>& outcome) {
    timer_.cancel();
    if (!outcome) logLine("operator: refused a request: " + outcome.error());
    // Kept in a member because the asynchronous write reads the text after this method has
    // returned.
    reply_ = operatorReplyLine(outcome);
    asio::async_write(socket_, asio::buffer(reply_),
                      [self = shared_from_this()](boost::system::error_code, std::size_t) {
                        boost::system::error_code ignored;
                        self->socket_.close(ignored);
                      });
  }

  Local::socket socket_;
  asio::steady_timer timer_;
  const OperatorCommands& commands_;
  std::shared_ptr<std::size_t> count_;
  std::string buffer_;
  std::string reply_;
};

OperatorSocket::OperatorSocket(Strand strand, const OperatorCommands& commands)
    : strand_(strand), commands_(commands), acceptor_(strand), retry_(strand) {}

OperatorSocket::~OperatorSocket() {
  if (!file_.empty()) ::unlink(file_.c_str());
}

Status OperatorSocket::open(const std::filesystem::path& file) {
  // Equality is refused too, because the path needs room for its terminating zero: where sun_path
  // has 108 bytes, a path of 107 fits and one of 108 does not.
  if (file.native().size() >= sizeof(sockaddr_un::sun_path)) {
    return failure("the path " + file.string() + " is too long for a socket");
  }
  ::unlink(file.c_str());
  boost::system::error_code ec;
  acceptor_.open(Local(), ec);
  // Made with no permissions at all, then opened to the owner: never reachable by others.
  const mode_t before = ::umask(0777);
  if (!ec) acceptor_.bind(Local::endpoint(file.string()), ec);
  ::umask(before);
  if (!ec && ::chmod(file.c_str(), 0600) != 0) ec.assign(errno, boost::system::system_category());
  if (!ec) acceptor_.listen(static_cast<int>(kMaxConnections), ec);
  if (ec) {
    acceptor_.close(ec);
    ::unlink(file.c_str());
    return failure(file.string() + ": " + ec.message());
  }
  // Set only once the socket is listening, so close() and the destructor remove only a file bound
  // here.
  file_ = file;
  accept();
  return {};
}

void OperatorSocket::close() {
  boost::system::error_code ec;
  retry_.cancel();
  acceptor_.close(ec);
  if (!file_.empty()) ::unlink(file_.c_str());
  // With the name cleared, a second close() or the destructor leaves alone whatever is at that
  // path by then.
  file_.clear();
}

void OperatorSocket::accept() {
  acceptor_.async_accept(strand_, [this](boost::system::error_code ec, Local::socket socket) {
    // Closing the acceptor aborts the pending accept. The second test catches one that had already
    // completed when the acceptor was closed.
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
      // Out of descriptors, most likely: try again later rather than spin.
      logLine("operator: cannot accept a connection: " + ec.message());
      retry_.expires_after(std::chrono::seconds(1));
      return retry_.async_wait([this](boost::system::error_code waited) {
        if (!waited && acceptor_.is_open()) accept();
      });
    }
    if (!peerIsOwner(socket)) {
      socket.close(ec);
    } else if (*sessions_ >= kMaxConnections) {
      logLine("operator: refused a connection: too many at once");
      socket.close(ec);
    } else {
      // No list of sessions is kept: the handlers that start() sets up are what hold this one.
      std::make_shared<Session>(std::move(socket), strand_, commands_, sessions_)->start();
    }
    accept();
  });
}

bool OperatorSocket::peerIsOwner(Local::socket& socket) const {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(socket.native_handle(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
    logLine("operator: refused a connection: its user cannot be told");
    return false;
  }
  // The match is exact, so even root is turned away from a server running as another user.
  if (peer.uid != ::geteuid()) {
    logLine("operator: refused a connection from user " + std::to_string(peer.uid));
    return false;
  }
  return true;
}

}  // namespace qv::server
