#pragma once

#include "server/core/json_text.h"
#include "server/sqlite/durable_writer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace qv::server {

struct StoredObject {
  std::string name;
  std::string file;  // file name inside the storage folder
  std::string contentType;
  std::int64_t size = 0;
  std::string md5Base64;
  std::string downloadToken;
  std::int64_t generation = 0;
  std::int64_t createdMs = 0;
  std::int64_t updatedMs = 0;
};

// Uploaded pictures: bytes in files under the data folder, their descriptions in SQLite. A
// replaced object keeps its download token, so addresses already handed out keep working.
class ObjectStore {
 public:
  ObjectStore(DurableWriter& writer, std::filesystem::path folder);

  static Status createSchema(Sqlite& db);
  Status load(Sqlite& db);

  const StoredObject* find(const std::string& name) const;
  // Stores `bytes` under `name`; durable once the writer says so. Fails only when a new
  // object's download token cannot be made.
  Result<const StoredObject*> put(const std::string& name, std::string bytes,
                                  const std::string& contentType, std::int64_t nowMs);
  std::optional<std::string> readBytes(const StoredObject& object) const;

  // The metadata document of an object, in the storage REST shape.
  static Json metadata(const StoredObject& object, const std::string& bucket);

 private:
  DurableWriter& writer_;
  std::filesystem::path folder_;
  std::unordered_map<std::string, StoredObject> objects_;
};

}  // namespace qv::server
