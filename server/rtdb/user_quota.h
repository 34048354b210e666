#pragma once

#include "server/rtdb/realtime_database.h"

#include <string>
#include <vector>

namespace qv::server {

// The most a user may keep under "Users/<uid>", counted as the JSON text of the record. The
// record holds a few short fields; the quota leaves room to spare while keeping the database
// from serving as anyone's free storage.
inline constexpr std::size_t kMaxUserRecordBytes = 64 * 1024;

// True when "Users/<uid>" still fits the quota once `writes`, all at or below it, are applied.
bool fitsUserQuota(const DataTree& main, const std::string& uid,
                   const std::vector<RealtimeDatabase::Write>& writes);

}  // namespace qv::server
