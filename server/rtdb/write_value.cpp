/*
 * Placeholders are resolved before the check, so that it sees the values that replace them; only a
 * value that passed is turned into its stored form.
 */
#include "server/rtdb/write_value.h"

#include "server/rtdb/server_values.h"

namespace qv::server {

Result<Json> prepareWrite(const DataTree& tree, Json value, const DbPath& at, std::int64_t nowMs) {
  if (at.byteLength() > kMaxDbPathBytes) return failure("Invalid path: longer than 768 bytes");
  if (Status resolved = resolveServerValues(value, tree.valueAt(at), nowMs); !resolved) {
    return failure("Invalid data: " + resolved.error());
  }
  if (Status valid = checkWireValue(value, at.size()); !valid) {
    return failure("Invalid data: " + valid.error());
  }
  return toStoredForm(value);
}

}  // namespace qv::server
