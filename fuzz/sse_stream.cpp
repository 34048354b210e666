// Event streams from the realtime database, in chunks of any size: the events and what they ask
// of a listener do not depend on where the network cut the bytes. The stream's own reader is
// given a small event limit so the limit is reached too.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "engine/net/listened_stream.h"
#include "engine/net/sse_parser.h"

namespace {

constexpr std::size_t kSmallEventLimit = 512;

struct Cut {
  std::vector<std::string_view> chunks;
};

Cut cutInChunks(std::string_view bytes, FuzzedDataProvider& sizes) {
  Cut cut;
  while (!bytes.empty()) {
    const std::size_t n = sizes.remaining_bytes() > 0 ? sizes.ConsumeIntegralInRange<std::size_t>(1, 64) : bytes.size();
    cut.chunks.push_back(bytes.substr(0, n));
    bytes.remove_prefix(std::min(n, bytes.size()));
  }
  return cut;
}

bool isEnd(const qv::StreamOutcome& outcome) { return outcome.kind != qv::StreamOutcome::Kind::Value; }

// Outcomes up to the first one that ends the stream: the listener stops reading there.
std::vector<qv::StreamOutcome> untilEnd(std::vector<qv::StreamOutcome> all) {
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (isEnd(all[i])) {
      all.resize(i + 1);
      break;
    }
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string cuts = input.ConsumeRandomLengthString(64);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  FuzzedDataProvider sizes(reinterpret_cast<const std::uint8_t*>(cuts.data()), cuts.size());
  const Cut cut = cutInChunks(bytes, sizes);

  qv::SseParser whole(kSmallEventLimit);
  std::vector<qv::SseEvent> wholeEvents;
  const bool wholeOk = whole.feed(bytes, wholeEvents);
  qv::SseParser pieces(kSmallEventLimit);
  std::vector<qv::SseEvent> pieceEvents;
  bool piecesOk = true;
  for (std::string_view chunk : cut.chunks) piecesOk = pieces.feed(chunk, pieceEvents) && piecesOk;
  FUZZ_CHECK(wholeOk == piecesOk, "the size limit depends on where the stream was cut");
  if (wholeOk) FUZZ_CHECK(wholeEvents == pieceEvents, "the events depend on where the stream was cut");

  qv::ListenedStream wholeStream;
  wholeStream.startConnection();
  std::vector<qv::StreamOutcome> wholeOutcomes;
  wholeStream.feed(bytes, wholeOutcomes);
  qv::ListenedStream pieceStream;
  pieceStream.startConnection();
  std::vector<qv::StreamOutcome> pieceOutcomes;
  for (std::string_view chunk : cut.chunks) {
    pieceStream.feed(chunk, pieceOutcomes);
    if (!pieceOutcomes.empty() && isEnd(pieceOutcomes.back())) break;
  }
  const auto a = untilEnd(wholeOutcomes);
  const auto b = untilEnd(pieceOutcomes);
  FUZZ_CHECK(a.size() == b.size(), "the listener's outcomes depend on where the stream was cut");
  for (std::size_t i = 0; i < a.size(); ++i) {
    FUZZ_CHECK(a[i].kind == b[i].kind && a[i].value == b[i].value,
               "the listener's outcomes depend on where the stream was cut");
  }
  return 0;
}
