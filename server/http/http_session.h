#pragma once

#include "server/http/exchange.h"
#include "server/http/router.h"
#include "server/http/session_registry.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

namespace qv::server {

// One connection. Every member runs on the connection's strand; the public calls post there.
// Nothing thrown while a request is read, parsed or answered leaves the session: the client
// gets a 400, 431 or 500 and the connection ends.
class HttpSession : public std::enable_shared_from_this<HttpSession>, public StreamSink {
 public:
  HttpSession(boost::asio::ip::tcp::socket socket, Router& router,
              std::shared_ptr<SessionRegistry> registry, std::uint64_t id,
              std::chrono::seconds idleTimeout);
  ~HttpSession() override;

  void start();
  void close();

  void replyTo(std::uint64_t sequence, Response response);
  std::shared_ptr<StreamSink> openStreamFor(std::uint64_t sequence);

  void send(std::shared_ptr<const std::string> chunk) override;
  void finish() override;
  void onClosed(std::function<void()> handler) override;

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

  static bool isMalformed(boost::beast::error_code ec);
  // Runs `step`; what it throws is logged and ends the connection, with a 500 when possible.
  template <typename Step>
  void guarded(Step&& step) noexcept;
  void recover(std::string_view what) noexcept;

  void readRequest();
  void readMore();
  void onRead(boost::beast::error_code ec, std::size_t bytes);
  void parseBuffered();
  bool admitHeader();
  void onParseError(boost::beast::error_code ec);
  void dispatch();
  void writeResponse(Response response, bool keepAlive);
  void rejectEarly(unsigned status, const std::string& message);
  void lingerThenClose();
  void drainUnread();
  void writeStreamHeader();
  void writeNextChunk();
  void watchForClose();
  void shutdown() noexcept;
  static void runClosedHandler(const std::function<void()>& handler) noexcept;

  boost::beast::tcp_stream stream_;
  Router& router_;
  std::shared_ptr<SessionRegistry> registry_;
  std::uint64_t id_;
  std::chrono::seconds idleTimeout_;
  std::string remote_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  bool headerChecked_ = false;
  bool lingering_ = false;  // the reply is an early refusal: read what the client still sends
  std::size_t drained_ = 0;
  std::string methodName_;
  std::string target_;
  Request pending_;  // the request being read, from its header (a trailer never changes it)
  bool keepAlive_ = true;
  std::uint64_t sequence_ = 0;
  bool awaitingReply_ = false;
  std::shared_ptr<void> writing_;  // keeps the message being written alive

  bool streaming_ = false;
  bool chunkInFlight_ = false;
  bool finishing_ = false;
  std::deque<std::shared_ptr<const std::string>> chunks_;
  std::size_t queuedBytes_ = 0;
  std::string chunkHead_;
  std::shared_ptr<const std::string> chunkBody_;
  char closeProbe_[256];

  bool closed_ = false;
  std::function<void()> closedHandler_;
};

}  // namespace qv::server
