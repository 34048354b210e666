#pragma once
// A server database in memory for the targets that run server services.

#include <memory>

#include "fuzz/fuzz_check.h"
#include "server/core/result.h"
#include "server/sqlite/sqlite.h"

namespace qv::fuzz {

inline std::unique_ptr<server::Sqlite> Fuzz_memoryDatabase() {
  auto opened = server::Sqlite::open(":memory:");
  FUZZ_CHECK(opened.ok(), "no database in memory");
  return std::move(opened).value();
}

inline void Fuzz_require(const server::Status& status) { FUZZ_CHECK(status.ok(), "a schema cannot be made"); }

}  // namespace qv::fuzz
