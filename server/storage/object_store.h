#pragma once

#include "server/core/json_text.h"
#include "server/store/durable_writer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

// Uploaded pictures: bytes in files under the data folder, their descriptions in the database. A
// replaced object keeps its download token, so addresses already handed out keep working.
//
// On a database several instances share, the bytes are kept in the database too, so no folder
// needs to be shared between machines; each instance keeps a copy of them in its own folder,
// one file per generation, filled as the objects come in.
class ObjectStore {
 public:
  enum class Bytes { InFolder, InDatabase };

  ObjectStore(DurableWriter& writer, std::filesystem::path folder, Bytes bytes = Bytes::InFolder);

  static Status createSchema(SqlDatabase& db);
  Status load(SqlDatabase& db);

  const StoredObject* find(const std::string& name) const;
  // Stores `bytes` under `name`; durable once the writer says so. Fails only when a new
  // object's download token cannot be made.
  Result<const StoredObject*> put(const std::string& name, std::string bytes,
                                  const std::string& contentType, std::int64_t nowMs);
  std::optional<std::string> readBytes(const StoredObject& object) const;

  // With the bytes in the database: copies into the folder those of loaded objects it lacks.
  Status fillFolder(SqlDatabase& db);
  // An object another instance stored ("object" record), unless this one replaced it since.
  void applyRemote(const Json& record, const std::vector<const Json*>& ownLater);

  // The metadata document of an object, in the storage REST shape.
  static Json metadata(const StoredObject& object, const std::string& bucket);

 private:
  std::filesystem::path pathOf(const StoredObject& object) const;

  DurableWriter& writer_;
  std::filesystem::path folder_;
  Bytes bytes_;
  std::unordered_map<std::string, StoredObject> objects_;
};

}  // namespace qv::server
