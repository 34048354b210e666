#pragma once

#include "server/core/json_text.h"
#include "server/rtdb/db_path.h"

#include <optional>
#include <string>

namespace qv::server {

// Values come in "wire form" (any JSON) and are kept in "stored form": objects, texts, numbers
// and booleans only; arrays become objects keyed "0", "1", ...; nulls and empty objects vanish.

// Fine, or why a value may not be written at a location of `baseDepth` keys.
Status checkWireValue(const Json& value, std::size_t baseDepth);

Json toStoredForm(const Json& wire);

// Objects whose keys are all integers with the largest below twice their count read as arrays.
Json toWireForm(const Json& stored);

// The value at `path` below `value` (stored form); null when there is none.
const Json* findWithin(const Json& value, const DbPath& path);

// The value of one database instance, in stored form.
class DataTree {
 public:
  const Json* find(const DbPath& path) const;
  // A copy of the value at `path`; null when there is none.
  Json valueAt(const DbPath& path) const;
  // Replaces the value at `path` (null deletes); empty parents are removed.
  void set(const DbPath& path, Json stored);
  const Json& root() const { return root_; }

 private:
  Json root_ = nullptr;
};

}  // namespace qv::server
