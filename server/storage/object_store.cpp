/*
 * Keeps object descriptions in a map in memory, mirrored in the storage_object table, with the
 * bytes in files. At startup the table must exist before load() fills the map, and fillFolder()
 * works from that map. put() changes the map at once and queues the file and row for the writer's
 * thread, so a reader can see a description before it is durable and has to wait for the writer
 * before relying on it. In put() a record of the change may also be published, which applyRemote()
 * on another instance turns back into a file and a map entry.
 */
#include "server/storage/object_store.h"

#include "server/core/digest.h"
#include "server/core/files.h"
#include "server/core/log.h"
#include "server/core/random.h"
#include "server/core/time_text.h"
#include "server/http/url.h"

#include <openssl/evp.h>

namespace qv::server {
namespace {

// Encodes the 16 raw digest bytes, not their hex form.
std::string md5Base64(std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), out, &n, EVP_md5(), nullptr);
  return base64Encode(std::string_view(reinterpret_cast<const char*>(out), n));
}

// Cuts 32 hex digits into groups of 8, 4, 4, 4 and 12, which with the dashes makes 36 characters.
Result<std::string> newToken() {
  const Result<std::string> bytes = randomBytes(32);
  if (!bytes) return bytes.failed();
  const std::string hex = sha256Hex(*bytes).substr(0, 32);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

// The keys must match those objectFromRecord() reads. The picture travels as base64url because a
// JSON string cannot hold arbitrary bytes.
Json objectRecord(const StoredObject& o, std::string_view bytes) {
  return Json{{"name", o.name},
              {"file", o.file},
              {"type", o.contentType},
              {"size", o.size},
              {"md5", o.md5Base64},
              {"token", o.downloadToken},
              {"generation", o.generation},
              {"created", o.createdMs},
              {"updated", o.updatedMs},
              {"bytes", base64UrlEncode(bytes)}};
}

// The values follow the member order of StoredObject. A missing key becomes empty or zero;
// applyRemote() then refuses a record without a name or file.
StoredObject objectFromRecord(const Json& r) {
  return StoredObject{r.value("name", ""),
                      r.value("file", ""),
                      r.value("type", ""),
                      r.value("size", std::int64_t{0}),
                      r.value("md5", ""),
                      r.value("token", ""),
                      r.value("generation", std::int64_t{0}),
                      r.value("created", std::int64_t{0}),
                      r.value("updated", std::int64_t{0})};
}

// Stops before the closing parenthesis so that put() can add the bytes column when the database
// holds the pictures.
constexpr const char* kUpsertColumns =
    "INSERT INTO storage_object (name, file, content_type, size, md5, token, generation,"
    " created_ms, updated_ms";
// "excluded" is the row the insert tried to add, so on a known name every other column takes its
// new value.
constexpr const char* kUpsertUpdate =
    " ON CONFLICT (name) DO UPDATE SET file = excluded.file, content_type = excluded.content_type,"
    " size = excluded.size, md5 = excluded.md5, token = excluded.token,"
    " generation = excluded.generation, created_ms = excluded.created_ms,"
    " updated_ms = excluded.updated_ms";

}  // namespace

ObjectStore::ObjectStore(DurableWriter& writer, std::filesystem::path folder, Bytes bytes)
    : writer_(writer), folder_(std::move(folder)), bytes_(bytes) {}

// With file "ab12" and generation 5000 this gives "ab12" in folder mode and "ab12.5000" in
// database mode. The answer thus depends on the generation the object has at the time of the call.
std::filesystem::path ObjectStore::pathOf(const StoredObject& o) const {
  if (bytes_ == Bytes::InFolder) return folder_ / o.file;
  return folder_ / (o.file + "." + std::to_string(o.generation));
}

Status ObjectStore::createSchema(SqlDatabase& db) {
  return db.exec(
      "CREATE TABLE IF NOT EXISTS storage_object ("
      " name TEXT PRIMARY KEY, file TEXT NOT NULL, content_type TEXT NOT NULL,"
      " size INTEGER NOT NULL, md5 TEXT NOT NULL, token TEXT NOT NULL,"
      " generation INTEGER NOT NULL, created_ms INTEGER NOT NULL, updated_ms INTEGER NOT NULL)");
}

Status ObjectStore::load(SqlDatabase& db) {
  return db.prepare(
             "SELECT name, file, content_type, size, md5, token, generation, created_ms,"
             " updated_ms FROM storage_object")
      .forEachRow([this](const Statement& row) {
        // The indexes follow the column order of the SELECT, which in turn follows the members of
        // StoredObject.
        StoredObject o{row.text(0), row.text(1),    row.text(2),    row.integer(3), row.text(4),
                       row.text(5), row.integer(6), row.integer(7), row.integer(8)};
        objects_[o.name] = std::move(o);
      });
}

// The pointer stays good while the map grows, since unordered_map does not move its elements, but
// a later put() changes the object behind it.
const StoredObject* ObjectStore::find(const std::string& name) const {
  const auto it = objects_.find(name);
  return it == objects_.end() ? nullptr : &it->second;
}

Result<const StoredObject*> ObjectStore::put(const std::string& name, std::string bytes,
                                             const std::string& contentType,
                                             std::int64_t nowMs) {
  if (!objects_.count(name)) {
    // Made before the map entry, so a failure leaves no half-filled object behind.
    Result<std::string> token = newToken();
    if (!token) return token.failed();
    StoredObject& fresh = objects_[name];
    fresh.name = name;
    // A hash of the name, so characters such as a slash in the name never reach the file system.
    fresh.file = sha256Hex(name).substr(0, 40);
    fresh.downloadToken = std::move(*token);
    fresh.createdMs = nowMs;
  }
  StoredObject& o = objects_[name];
  // Each generation has a file of its own when the bytes are in the database; the one it
  // replaces goes once the new one is written.
  const std::filesystem::path replaced = bytes_ == Bytes::InDatabase && o.generation > 0
                                             ? pathOf(o)
                                             : std::filesystem::path();
  o.contentType = contentType;
  o.size = static_cast<std::int64_t>(bytes.size());
  o.md5Base64 = md5Base64(bytes);
  // Grows with every put, even within one millisecond or after the clock steps back. At nowMs 5 a
  // new object gets 5000, and a second put in that millisecond gets max(5001, 5000) = 5001.
  o.generation = std::max(o.generation + 1, nowMs * 1000);
  o.updatedMs = nowMs;
  // Has to come before the write below, which moves the bytes away.
  if (writer_.publishing()) writer_.publish("object", objectRecord(o, bytes));
  const bool inDatabase = bytes_ == Bytes::InDatabase;
  // Runs later on the writer's thread, so it owns copies of the description and path and takes
  // over the bytes; a further put() may change the map entry meanwhile.
  writer_.write([path = pathOf(o), replaced, bytes = std::move(bytes), o,
                  inDatabase](SqlDatabase& db) {
    // The file comes before the row, and a failure here fails the whole batch, so no row is
    // committed for bytes that were not written.
    if (Status written = writeFileDurably(path, bytes); !written) return written;
    if (!replaced.empty() && replaced != path) {
      std::error_code ec;
      // The error is ignored: a file already gone, as when the batch is tried again, is no reason
      // to fail the write.
      std::filesystem::remove(replaced, ec);
    }
    static const std::string inFolderSql = std::string(kUpsertColumns) +
                                           ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)" +
                                           kUpsertUpdate;
    static const std::string inDatabaseSql = std::string(kUpsertColumns) +
                                             ", bytes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
                                             " ?10)" +
                                             kUpsertUpdate + ", bytes = excluded.bytes";
    Statement& upsert = db.prepare(inDatabase ? inDatabaseSql : inFolderSql);
    // Parameter 10 exists only in the longer statement; binding it on the other would fail.
    if (inDatabase) upsert.bindBlob(10, bytes);
    return upsert.bind(1, o.name)
        .bind(2, o.file)
        .bind(3, o.contentType)
        .bind(4, o.size)
        .bind(5, o.md5Base64)
        .bind(6, o.downloadToken)
        .bind(7, o.generation)
        .bind(8, o.createdMs)
        .bind(9, o.updatedMs)
        .run();
  });
  return &o;
}

std::optional<std::string> ObjectStore::readBytes(const StoredObject& object) const {
  return readWholeFile(pathOf(object));
}

Status ObjectStore::fillFolder(SqlDatabase& db) {
  if (bytes_ != Bytes::InDatabase) return {};
  for (const auto& [name, o] : objects_) {
    std::error_code ec;
    // A file name includes the generation, so a file that is present belongs to this version and
    // need not be fetched.
    if (std::filesystem::exists(pathOf(o), ec)) continue;
    std::string bytes;
    const Status read = db.prepare("SELECT bytes FROM storage_object WHERE name = ?1")
                            .bind(1, name)
                            .forEachRow([&](const Statement& row) { bytes = row.blob(0); });
    if (!read) return read;
    if (Status written = writeFileDurably(pathOf(o), bytes); !written) return written;
  }
  return {};
}

void ObjectStore::applyRemote(const Json& record, const std::vector<const Json*>& ownLater) {
  StoredObject o = objectFromRecord(record);
  // This instance has a later change of its own to the same object, which the incoming record must
  // not undo.
  for (const Json* mine : ownLater) {
    if (mine->value("name", "") == o.name) return;
  }
  bool decoded = false;
  const std::string bytes = base64UrlDecode(record.value("bytes", ""), decoded);
  // The file name comes from outside this instance; one with a slash could point out of the
  // folder.
  if (o.name.empty() || o.file.find('/') != std::string::npos || o.file.empty() || !decoded) {
    logLine("storage: left out a damaged object record of another instance");
    return;
  }
  if (Status written = writeFileDurably(pathOf(o), bytes); !written) {
    // The object stays as this instance knew it; its readers get the older picture.
    logLine("storage: cannot keep the bytes of " + o.name + " here: " + written.error());
    return;
  }
  const auto before = objects_.find(o.name);
  // Both paths are equal when the same generation arrives again, and removing the old one would
  // then delete the file just written.
  if (before != objects_.end() && pathOf(before->second) != pathOf(o)) {
    std::error_code ec;
    std::filesystem::remove(pathOf(before->second), ec);
  }
  // The key is read before the assignment moves the object's contents out.
  objects_[o.name] = std::move(o);
}

// Generation and size go out as text, because many JSON readers keep numbers as doubles, exact
// only up to 2^53. The etag is the MD5, so it changes only with the bytes.
Json ObjectStore::metadata(const StoredObject& o, const std::string& bucket) {
  return Json{{"name", o.name},
              {"bucket", bucket},
              {"generation", std::to_string(o.generation)},
              {"metageneration", "1"},
              {"contentType", o.contentType},
              {"timeCreated", isoTime(o.createdMs)},
              {"updated", isoTime(o.updatedMs)},
              {"storageClass", "STANDARD"},
              {"size", std::to_string(o.size)},
              {"md5Hash", o.md5Base64},
              {"contentEncoding", "identity"},
              {"contentDisposition", "inline; filename*=utf-8''" + percentEncode(o.name)},
              {"etag", o.md5Base64},
              {"downloadTokens", o.downloadToken}};
}

}  // namespace qv::server
