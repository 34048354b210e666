#pragma once

namespace qv::server {

// The files a server keeps in its data folder, named once for the server and for the operator
// commands that work beside it.
inline constexpr const char* kDatabaseFile = "quorvel.sqlite";
inline constexpr const char* kSigningKeyFile = "auth_signing_key";
inline constexpr const char* kStorageFolder = "storage";
inline constexpr const char* kLockFile = "lock";
inline constexpr const char* kOperatorSocketFile = "operator.sock";
// Present while the folder belongs to a server whose data is in a shared PostgreSQL database:
// the folder then holds no database of its own for the operator commands to open.
inline constexpr const char* kSharedDatabaseMarkerFile = "shared_database";

}  // namespace qv::server
