#pragma once

#include "server/http/exchange.h"
#include "server/http/router.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <deque>
#include <mutex>
#include <unordered_map>
#include <memory>
#include <optional>

namespace quorvel::server {

class HttpSession;

// The open connections, so a stop can close them all.
class SessionRegistry {
 public:
  std::uint64_t nextId();
  // Keeps the session for closeAll; closes it at once when the registry is closed already.
  void add(std::uint64_t id, const std::shared_ptr<HttpSession>& session);
  void forget(std::uint64_t id);
  // Closes every connection; later additions are closed at once.
  void closeAll();

 private:
  std::mutex mutex_;
  std::unordered_map<std::uint64_t, std::weak_ptr<HttpSession>> sessions_;
  std::uint64_t nextId_ = 1;
  bool closed_ = false;
};

// One connection. Every member runs on the connection's strand; the public calls post there.
class HttpSession : public std::enable_shared_from_this<HttpSession>, public StreamSink {
 public:
  HttpSession(boost::asio::ip::tcp::socket socket, Router& router,
              std::shared_ptr<SessionRegistry> registry, std::uint64_t id);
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
  void readHeader();
  void onHeader(boost::beast::error_code ec);
  void onBody(boost::beast::error_code ec);
  void dispatch();
  void writeResponse(Response response, bool keepAlive);
  void rejectEarly(unsigned status, const std::string& message);
  void writeStreamHeader();
  void writeNextChunk();
  void watchForClose();
  void shutdown();

  boost::beast::tcp_stream stream_;
  Router& router_;
  std::shared_ptr<SessionRegistry> registry_;
  std::uint64_t id_;
  std::string remote_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  std::string methodName_;
  std::string target_;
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

}  // namespace quorvel::server
