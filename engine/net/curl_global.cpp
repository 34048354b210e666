/*
 * Runs curl_global_init once under a once_flag and gives later callers the remembered result, so a
 * failure is not retried.
 */
#include "engine/net/curl_global.h"

#include <cstdio>
#include <mutex>

#include <curl/curl.h>

namespace qv {

bool curlReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) std::fprintf(stderr, "http: libcurl set-up failed; no request will be sent\n");
  });
  return ready;
}

}  // namespace qv
