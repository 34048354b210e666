/*
 * Replays the writes on a scratch copy of the user's record and measures the JSON text that
 * results, so `main` itself is not changed.
 */
#include "server/rtdb/user_quota.h"

namespace qv::server {

bool fitsUserQuota(const DataTree& main, const std::string& uid,
                   const std::vector<RealtimeDatabase::Write>& writes) {
  const DbPath home({"Users", uid});
  DataTree record;
  record.set(DbPath(), main.valueAt(home));
  for (const auto& w : writes) {
    if (home.contains(w.path)) record.set(w.path.relativeTo(home), w.stored);
  }
  return toText(record.root()).size() <= kMaxUserRecordBytes;
}

}  // namespace qv::server
