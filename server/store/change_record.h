#pragma once

#include "server/core/json_text.h"
#include "server/store/sql_database.h"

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
class ChangePublisher {
 public:
  virtual ~ChangePublisher() = default;
  virtual void published(const ChangeRecord& record) = 0;
  virtual Status append(SqlDatabase& db, const std::vector<ChangeRecord>& records) = 0;
};

}  // namespace qv::server
