#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One Server-Sent Events message.
struct SseEvent {
  std::string name;  // "message" when the stream names none
  std::string data;  // data lines joined by "\n"

  friend bool operator==(const SseEvent&, const SseEvent&) = default;
};

// Cuts an event stream into its events as the bytes arrive, in chunks of any size: lines end
// with LF, CR LF or CR; "event" and "data" fields count, comments and other fields do not; an
// empty line ends an event (one without data is dropped).
class SseParser {
 public:
  // A single event larger than this makes the stream unusable.
  static constexpr std::size_t kMaxEventBytes = std::size_t{64} << 20;

  explicit SseParser(std::size_t maxEventBytes = kMaxEventBytes) : maxEventBytes_(maxEventBytes) {}

  // Appends the events that `chunk` completes to `out`. False once the stream broke the size
  // limit; it stays broken until reset().
  bool feed(std::string_view chunk, std::vector<SseEvent>& out);
  void reset();

 private:
  void takeLine(std::vector<SseEvent>& out);
  void dispatch(std::vector<SseEvent>& out);

  std::size_t maxEventBytes_;
  std::string line_;
  std::string name_;
  std::string data_;
  bool afterCr_ = false;
  bool broken_ = false;
};

}  // namespace qv
