/*
 * Builds ids from eight time digits and twelve random ones in base 64, keeping the last state to
 * order ids within a millisecond.
 */
#include "server/rtdb/push_id.h"

#include "server/core/random.h"

namespace qv::server {
namespace {

constexpr char kAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

}  // namespace

Result<std::string> PushIdGenerator::next(std::int64_t nowMs) {
  if (nowMs != lastMs_) {
    const Result<std::string> bytes = randomBytes(12);
    if (!bytes) return bytes.failed();
    for (std::size_t i = 0; i < 12; ++i) {
      // 256 is a multiple of 64, so the remainder favours no digit.
      lastRandom_[i] = static_cast<unsigned char>((*bytes)[i]) % 64;
    }
    lastMs_ = nowMs;
  } else {
    int i = 11;
    // Carries like an odometer: trailing digits 5, 63 become 6, 0.
    while (i >= 0 && lastRandom_[static_cast<std::size_t>(i)] == 63) {
      lastRandom_[static_cast<std::size_t>(i)] = 0;
      --i;
    }
    if (i >= 0) ++lastRandom_[static_cast<std::size_t>(i)];
  }
  std::string id(20, ' ');
  std::int64_t t = nowMs;
  // The lowest digit goes last: 65 ms has digits 1 and 1, giving "------00".
  for (int i = 7; i >= 0; --i) {
    id[static_cast<std::size_t>(i)] = kAlphabet[t % 64];
    t /= 64;
  }
  for (std::size_t i = 0; i < 12; ++i) id[8 + i] = kAlphabet[lastRandom_[i]];
  return id;
}

}  // namespace qv::server
