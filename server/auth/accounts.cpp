/*
 * Issues and checks anonymous accounts from two in-memory maps that mirror the auth_account table,
 * one from refresh digest to uid and one from uid to digest. load fills them from the database,
 * signUp adds to them at once and hands the row to the writer, and applyRemote adds accounts that
 * arrive as records. refresh and verify answer from memory alone. Whatever adds an account must
 * fill both maps, because refresh searches one, and verify and signUp the other.
 */
#include "server/auth/accounts.h"

#include "server/auth/jwt.h"
#include "server/core/digest.h"
#include "server/core/random.h"

namespace qv::server {
namespace {

// Neither alphabet has a character that needs escaping in a URL or form body, so ids and refresh
// tokens can be sent as they are.
constexpr char kIdAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr char kTokenAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

Accounts::Accounts(DurableWriter& writer, std::shared_ptr<const Clock> clock,
                   std::string signingKey)
    : writer_(writer), clock_(std::move(clock)), signingKey_(std::move(signingKey)) {}

Status Accounts::createSchema(SqlDatabase& db) {
  return db.exec(
      "CREATE TABLE IF NOT EXISTS auth_account ("
      " uid TEXT PRIMARY KEY, refresh_digest TEXT NOT NULL UNIQUE, created_ms INTEGER NOT NULL)");
}

Status Accounts::load(SqlDatabase& db) {
  return db.prepare("SELECT uid, refresh_digest FROM auth_account")
      .forEachRow([this](const Statement& row) {
        uidByRefreshDigest_[row.text(1)] = row.text(0);
        refreshDigestByUid_[row.text(0)] = row.text(1);
      });
}

Result<Accounts::Issued> Accounts::signUp() {
  Issued issued;
  do {
    Result<std::string> uid = randomText(28, kIdAlphabet);
    if (!uid) return uid.failed();
    issued.uid = std::move(*uid);
  } while (refreshDigestByUid_.count(issued.uid) > 0);
  // Both random texts are drawn before either map changes, so a failure returns without leaving
  // half an account.
  Result<std::string> refreshToken = randomText(96, kTokenAlphabet);
  if (!refreshToken) return refreshToken.failed();
  issued.refreshToken = std::move(*refreshToken);
  // Only the digest goes into the maps, the table and the published record. The plain token leaves
  // in Issued and cannot be recovered afterwards.
  const std::string digest = sha256Hex(issued.refreshToken);
  uidByRefreshDigest_[digest] = issued.uid;
  refreshDigestByUid_[issued.uid] = digest;
  // The lambda owns copies of its values, so it does not depend on this call's locals. The maps
  // already know the account here, before its row is durable.
  writer_.write([uid = issued.uid, digest, now = clock_->nowMs()](SqlDatabase& db) {
    return db
        .prepare("INSERT INTO auth_account (uid, refresh_digest, created_ms) VALUES (?1, ?2, ?3)")
        .bind(1, uid)
        .bind(2, digest)
        .bind(3, now)
        .run();
  });
  if (writer_.publishing()) {
    writer_.publish("account", Json{{"uid", issued.uid}, {"digest", digest}});
  }
  issued.idToken = issueIdToken(issued.uid);
  return issued;
}

std::optional<Accounts::Issued> Accounts::refresh(const std::string& refreshToken) {
  if (refreshToken.empty() || refreshToken.size() > 512) return std::nullopt;
  const auto it = uidByRefreshDigest_.find(sha256Hex(refreshToken));
  if (it == uidByRefreshDigest_.end()) return std::nullopt;
  // The refresh token is handed back unchanged; only the id token is new.
  return Issued{it->second, issueIdToken(it->second), refreshToken};
}

std::string Accounts::issueIdToken(const std::string& uid) const {
  // Token times are whole seconds: at 5999 ms, iat is 5 and exp is 3605.
  const std::int64_t nowS = clock_->nowMs() / 1000;
  const Json claims = {{"iss", "quorvel-server"},
                       {"aud", "quorvel"},
                       {"auth_time", nowS},
                       {"user_id", uid},
                       {"sub", uid},
                       {"iat", nowS},
                       {"exp", nowS + kIdTokenLifetimeMs / 1000},
                       {"firebase", {{"identities", Json::object()},
                                     {"sign_in_provider", "anonymous"}}}};
  return signJwt(claims, signingKey_);
}

void Accounts::applyRemote(const Json& record) {
  const std::string uid = record.value("uid", "");
  const std::string digest = record.value("digest", "");
  if (uid.empty() || digest.empty()) return;
  uidByRefreshDigest_[digest] = uid;
  refreshDigestByUid_[uid] = digest;
}

std::optional<Identity> Accounts::verify(std::string_view idToken) const {
  if (idToken.empty()) return std::nullopt;
  const auto claims = verifyJwt(idToken, signingKey_);
  if (!claims) return std::nullopt;
  const auto sub = claims->find("sub");
  const auto exp = claims->find("exp");
  if (sub == claims->end() || !sub->is_string() || exp == claims->end() ||
      !exp->is_number_integer()) {
    return std::nullopt;
  }
  const std::int64_t expiryMs = exp->get<std::int64_t>() * 1000;
  // The expiry moment itself is already too late: a token with exp 3605 is refused from 3605000 ms
  // on.
  if (expiryMs <= clock_->nowMs()) return std::nullopt;
  const std::string uid = sub->get<std::string>();
  if (!trustSigned_ && refreshDigestByUid_.count(uid) == 0) return std::nullopt;
  return Identity{uid, expiryMs};
}

}  // namespace qv::server
