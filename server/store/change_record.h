#pragma once

#include "server/core/json_text.h"
#include "server/store/sql_database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::server {

// What one write changed in the server's state, in a form another server instance on the same
// database can apply to its own copy of that state: a kind ("rtdb", "room", ...) and a JSON body
// its owner reads back.
struct ChangeRecord {
  std::string kind;
  Json body;
};

// Where the records of a shared database go. published() runs on the data strand as a store
// makes its change; append() runs on the writer's thread at the start of the transaction that
// makes the batch durable, so the records commit (or roll back) with the writes they describe.
// `batch` is the same number at every attempt of one batch: when the connection broke while an
// earlier attempt committed, append() answers false and the batch is not written again.
class ChangePublisher {
 public:
  virtual ~ChangePublisher() = default;
  virtual void published(const ChangeRecord& record) = 0;
  virtual Result<bool> append(SqlDatabase& db, const std::vector<ChangeRecord>& records,
                              std::uint64_t batch) = 0;
};

}  // namespace qv::server
