#pragma once

#include "server/core/clock.h"
#include "server/core/json_text.h"
#include "server/store/durable_writer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace qv::server {

// What a valid id token tells about its caller.
struct Identity {
  std::string uid;
  std::int64_t expiryMs = 0;
};

// Anonymous accounts: user ids, refresh tokens (kept only as digests) and the id tokens signed
// with the server's key. Used on the data strand.
class Accounts {
 public:
  static constexpr std::int64_t kIdTokenLifetimeMs = 3600 * 1000;

  Accounts(DurableWriter& writer, std::shared_ptr<const Clock> clock, std::string signingKey);

  static Status createSchema(SqlDatabase& db);
  Status load(SqlDatabase& db);

  struct Issued {
    std::string uid;
    std::string idToken;
    std::string refreshToken;
  };
  // A new account; durable once the writer says so.
  Result<Issued> signUp();
  // A fresh id token for the owner of `refreshToken`; nullopt for an unknown token.
  std::optional<Issued> refresh(const std::string& refreshToken);

  // The caller of a valid, unexpired id token of a known account.
  std::optional<Identity> verify(std::string_view idToken) const;

  std::string issueIdToken(const std::string& uid) const;

  // An account another instance on the shared database made (its "account" record).
  void applyRemote(const Json& record);
  // On a shared database the signing key lives in that database, so a token it signed names an
  // account made there, even one this instance has not read back yet: a client that signed up
  // through another instance a moment ago is not turned away.
  void trustSignedAccounts() { trustSigned_ = true; }

 private:
  DurableWriter& writer_;
  std::shared_ptr<const Clock> clock_;
  std::string signingKey_;
  std::unordered_map<std::string, std::string> uidByRefreshDigest_;
  std::unordered_map<std::string, std::string> refreshDigestByUid_;
  bool trustSigned_ = false;
};

}  // namespace qv::server
