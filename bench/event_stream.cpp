/*
 * Holds one long GET open over a raw socket and cuts the arriving bytes into events. Connecting,
 * writing and reading form a chain of asynchronous steps, each holding a shared pointer to the
 * stream, so a shared_ptr must own it before it starts. Bytes go from raw_, with the framing
 * removed, to events_, and from there to the handler. An error ends the chain without telling the
 * handler.
 */
#include "bench/event_stream.h"

namespace qv::bench {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

EventStream::EventStream(asio::io_context& io, Handler handler)
    : socket_(io), handler_(std::move(handler)) {}

void EventStream::start(unsigned short port, const std::string& target,
                        const asio::ip::address& source) {
  // Kept in a member because async_write does not copy the bytes, which must outlive this call.
  request_ = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n";
  boost::system::error_code bound;
  socket_.open(tcp::v4(), bound);
  if (!bound) socket_.bind(tcp::endpoint(source, 0), bound);
  if (bound) return;
  socket_.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
                        [self = shared_from_this()](boost::system::error_code ec) {
                          if (ec) return;
                          asio::async_write(self->socket_, asio::buffer(self->request_),
                                            [self](boost::system::error_code e, std::size_t) {
                                              if (!e) self->read();
                                            });
                        });
}

void EventStream::read() {
  socket_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](
                                                    boost::system::error_code ec, std::size_t n) {
    if (ec) return;
    self->raw_.append(self->chunk_.data(), n);
    self->consume();
    self->drain();
    self->read();
  });
}

// Strips the header and the chunk framing.
void EventStream::consume() {
  if (!headerDone_) {
    const auto end = raw_.find("\r\n\r\n");
    if (end == std::string::npos) return;
    raw_.erase(0, end + 4);
    headerDone_ = true;
  }
  for (;;) {
    const auto line = raw_.find("\r\n");
    if (line == std::string::npos) return;
    // Chunk sizes are hexadecimal: "1a" means 26 bytes.
    const std::size_t size = std::stoul(raw_.substr(0, line), nullptr, 16);
    // A chunk is taken only once its data and closing line break are in; until then it stays in
    // raw_ and its size is parsed again after the next read.
    if (raw_.size() < line + 2 + size + 2) return;
    events_.append(raw_, line + 2, size);
    raw_.erase(0, line + 2 + size + 2);
  }
}

void EventStream::drain() {
  for (;;) {
    // The blank line ends an event, not the chunk, so an event may span chunks or share one.
    const auto end = events_.find("\n\n");
    if (end == std::string::npos) return;
    const std::string event = events_.substr(0, end);
    events_.erase(0, end + 2);
    if (event.rfind("event: put", 0) == 0) started_ = true;
    handler_(event);
  }
}

asio::ip::address playerAddress(int n) {
  return asio::ip::make_address_v4(asio::ip::address_v4::bytes_type{
      127, 1, static_cast<unsigned char>(n / 250), static_cast<unsigned char>(n % 250 + 1)});
}

}  // namespace qv::bench
