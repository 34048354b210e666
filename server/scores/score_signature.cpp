/*
 * Decides whether a score's signed uuid may be used. check() reads the time out of the uuid,
 * compares the hash, tests the time against the window and then claims the uuid in seen_. The
 * claim counts in memory at once, while its table row goes through the writer and, when
 * publishing, a record goes out too. load() refills seen_ from the table, applyRemote() adds uuids
 * from such records, and prune() drops old ones from memory and table alike.
 */
#include "server/scores/score_signature.h"

#include "engine/net/score_hash.h"
#include "server/core/digest.h"
#include "server/core/time_text.h"

namespace qv::server {
namespace {

constexpr std::int64_t kUtcPlus4Ms = 4 * 3600 * 1000;

bool isRandomPartChar(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
    ++i;
    return true;
  }
  // "ñ" in UTF-8.
  if (c == 0xC3 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xB1) {
    i += 2;
    return true;
  }
  return false;
}

int digits(std::string_view s, std::size_t from, std::size_t count) {
  int v = 0;
  for (std::size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

}  // namespace

std::optional<std::int64_t> scoreUuidTimeMs(std::string_view uuid) {
  // The least is 47 bytes: 15 for the time and the dash, then 32 one-byte characters. "ñ" takes
  // two bytes, so a longer uuid can still be right, and the loop below counts characters.
  if (uuid.size() < 15 + 32 || uuid[14] != '-') return std::nullopt;
  for (std::size_t i = 0; i < 14; ++i) {
    if (uuid[i] < '0' || uuid[i] > '9') return std::nullopt;
  }
  std::size_t i = 15;
  int count = 0;
  while (i < uuid.size()) {
    if (!isRandomPartChar(uuid, i)) return std::nullopt;
    ++count;
  }
  if (count != 32) return std::nullopt;
  const int year = digits(uuid, 0, 4), month = digits(uuid, 4, 2), day = digits(uuid, 6, 2);
  const int hour = digits(uuid, 8, 2), minute = digits(uuid, 10, 2), second = digits(uuid, 12, 2);
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t wallMs = ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
  // The digits are wall time in UTC+4, so 20240101000000 becomes 20:00:00 UTC on 31 December 2023.
  return wallMs - kUtcPlus4Ms;
}

bool scoreHashMatches(std::string_view uuid, std::string_view secret, std::string_view hash) {
  return constantTimeEqual(qv::scoreHash(uuid, secret), hash);
}

Status ScoreSignatures::createSchema(SqlDatabase& db) {
  return db.exec(
      "CREATE TABLE IF NOT EXISTS score_uuid (uuid TEXT PRIMARY KEY, time_ms INTEGER NOT NULL)");
}

Status ScoreSignatures::load(SqlDatabase& db) {
  return db.prepare("SELECT uuid, time_ms FROM score_uuid")
      .forEachRow([this](const Statement& row) { seen_[row.text(0)] = row.integer(1); });
}

SignatureVerdict ScoreSignatures::check(const std::string& uuid, const std::string& hash,
                                        std::int64_t nowMs) {
  const auto time = scoreUuidTimeMs(uuid);
  if (!time || !scoreHashMatches(uuid, secret_, hash)) return SignatureVerdict::BadHash;
  if (*time > nowMs + kWindowMs || *time < nowMs - kWindowMs) return SignatureVerdict::OutOfWindow;
  // One emplace both looks the uuid up and claims it. It comes last so that a uuid refused for its
  // hash or time leaves nothing in seen_.
  if (!seen_.emplace(uuid, *time).second) return SignatureVerdict::Replayed;
  writer_.write([uuid, t = *time](SqlDatabase& db) {
    return db
        .prepare("INSERT INTO score_uuid (uuid, time_ms) VALUES (?1, ?2) ON CONFLICT DO NOTHING")
        .bind(1, uuid)
        .bind(2, t)
        .run();
  });
  if (writer_.publishing()) writer_.publish("score_uuid", Json{{"uuid", uuid}, {"at", *time}});
  return SignatureVerdict::Valid;
}

void ScoreSignatures::applyRemote(const Json& record) {
  const std::string uuid = record.value("uuid", "");
  if (!uuid.empty()) seen_.emplace(uuid, record.value("at", std::int64_t{0}));
}

void ScoreSignatures::prune(std::int64_t nowMs) {
  // Twice the window is 20 minutes, and check() refuses a uuid more than 10 minutes old, so what
  // is forgotten here is already out of the window.
  const std::int64_t before = nowMs - 2 * kWindowMs;
  const auto removed = std::erase_if(seen_, [&](const auto& e) { return e.second < before; });
  if (removed == 0) return;
  writer_.write([before](SqlDatabase& db) {
    return db.prepare("DELETE FROM score_uuid WHERE time_ms < ?1").bind(1, before).run();
  });
}

}  // namespace qv::server
