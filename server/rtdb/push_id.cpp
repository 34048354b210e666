#include "server/rtdb/push_id.h"

#include "server/core/random.h"

namespace quorvel::server {
namespace {

constexpr char kAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

}  // namespace

Result<std::string> PushIdGenerator::next(std::int64_t nowMs) {
  const bool sameMs = nowMs == lastMs_;
  Result<std::string> bytes = std::string();
  if (!sameMs) {
    bytes = randomBytes(12);
    if (!bytes) return bytes.failed();
  }
  lastMs_ = nowMs;
  std::string id(20, ' ');
  std::int64_t t = nowMs;
  for (int i = 7; i >= 0; --i) {
    id[static_cast<std::size_t>(i)] = kAlphabet[t % 64];
    t /= 64;
  }
  if (!sameMs) {
    for (std::size_t i = 0; i < 12; ++i) {
      lastRandom_[i] = static_cast<unsigned char>((*bytes)[i]) % 64;
    }
  } else {
    int i = 11;
    while (i >= 0 && lastRandom_[static_cast<std::size_t>(i)] == 63) {
      lastRandom_[static_cast<std::size_t>(i)] = 0;
      --i;
    }
    if (i >= 0) ++lastRandom_[static_cast<std::size_t>(i)];
  }
  for (std::size_t i = 0; i < 12; ++i) id[8 + i] = kAlphabet[lastRandom_[i]];
  return id;
}

}  // namespace quorvel::server
