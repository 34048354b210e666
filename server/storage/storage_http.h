#pragma once

#include "server/auth/accounts.h"
#include "server/core/clock.h"
#include "server/http/request_gate.h"
#include "server/http/service.h"
#include "server/storage/object_store.h"

namespace qv::server {

// File storage in the Firebase Cloud Storage REST shape, bucket "quorvel":
// POST /storage/v0/b/quorvel/o?name=N&uploadType=media (raw body) uploads; GET
// /storage/v0/b/quorvel/o/<encoded name> gives the metadata with "downloadTokens", and with
// ?alt=media&token=T the bytes. Only the owner uploads "<uid>.png"; PNG or JPEG, 2 MB at most.
class StorageHttp final : public Service {
 public:
  static constexpr std::size_t kMaxObjectBytes = 2 * 1024 * 1024;
  static constexpr std::string_view kBucketPath = "/storage/v0/b/quorvel/o";

  StorageHttp(ObjectStore& objects, Accounts& accounts, DurableWriter& writer, RequestGate& gate,
              std::shared_ptr<const Clock> clock)
      : objects_(objects), accounts_(accounts), writer_(writer), gate_(gate),
        clock_(std::move(clock)) {}

  void handle(const Request& request, std::shared_ptr<Exchange> exchange) override;
  static bool isUpload(std::string_view target);

 private:
  void upload(const Request& request, const Identity& caller, std::shared_ptr<Exchange> exchange);
  void get(const Request& request, const std::optional<Identity>& caller,
           std::shared_ptr<Exchange> exchange);

  ObjectStore& objects_;
  Accounts& accounts_;
  DurableWriter& writer_;
  RequestGate& gate_;
  std::shared_ptr<const Clock> clock_;
};

}  // namespace qv::server
