#pragma once

namespace qv::server {

// The files a server keeps in its data folder, named once for the server and for the operator
// commands that work beside it.
inline constexpr const char* kDatabaseFile = "quorvel.sqlite";
inline constexpr const char* kSigningKeyFile = "auth_signing_key";
inline constexpr const char* kStorageFolder = "storage";
inline constexpr const char* kLockFile = "lock";
inline constexpr const char* kOperatorSocketFile = "operator.sock";

}  // namespace qv::server
