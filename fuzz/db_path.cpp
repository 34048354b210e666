// Database locations as request targets give them, percent-encoded or not. An accepted path keeps
// to the limits, every key passes the key check, and its text parses back to the same path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "server/rtdb/db_path.h"

using namespace qv::server;

namespace {

void checkParsed(std::string_view text, bool encoded) {
  const auto path = DbPath::parse(text, encoded);
  if (!path) {
    FUZZ_CHECK(!path.error().empty(), "a refused path gives no reason");
    return;
  }
  FUZZ_CHECK(path->size() <= kMaxDbDepth, "an accepted path is too deep");
  FUZZ_CHECK(path->byteLength() <= kMaxDbPathBytes, "an accepted path is too long");
  for (const std::string& key : path->keys()) {
    FUZZ_CHECK(checkDbKey(key).ok(), "an accepted path holds a refused key");
  }
  const auto again = DbPath::parse(path->text(), false);
  FUZZ_CHECK(again && *again == *path, "a path's text parses to another path");
  FUZZ_CHECK(path->contains(*path) && DbPath().contains(*path), "a path is outside itself or the root");
  if (!path->isRoot()) {
    FUZZ_CHECK(path->parent().contains(*path), "a path is outside its parent");
    FUZZ_CHECK(path->parent().child((*path)[path->size() - 1]) == *path, "a path is not its parent's child");
    FUZZ_CHECK(!path->contains(path->parent()), "a path contains its parent");
  }
  FUZZ_CHECK(path->relativeTo(DbPath()) == *path, "a path below the root is not itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkParsed(text, false);
  checkParsed(text, true);
  return 0;
}
