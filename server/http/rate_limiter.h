#pragma once

#include <string>
#include <unordered_map>

namespace qv::server {

// A token bucket per caller (user id, or address for calls without a token). Not thread-safe:
// used on the data strand only.
class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

  // True when the caller may make one more request at `nowSeconds` (a steady time).
  bool allow(const std::string& caller, double nowSeconds);
  // Forgets callers whose bucket has been full again for a while.
  void prune(double nowSeconds);

 private:
  struct Bucket {
    double tokens;
    double updated;
  };
  double perSecond_;
  double burst_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace qv::server
