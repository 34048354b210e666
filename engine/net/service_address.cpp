/*
 * Works out a service's base address from the settings, trying the service's own key before the
 * shared server.
 */
#include "engine/net/service_address.h"

#include "engine/net/url_text.h"

namespace qv {
namespace {

// A missing key, a value that is not text and settings that are not an object all read as "". The
// view points into `settings`.
std::string_view textSetting(const nlohmann::json& settings, std::string_view key) {
  if (!settings.is_object()) return {};
  const auto it = settings.find(key);
  if (it == settings.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

}  // namespace

std::string serviceBase(const nlohmann::json& settings, std::string_view ownKey,
                        std::string_view pathOnServer) {
  const std::string_view own = withoutTrailingSlashes(textSetting(settings, ownKey));
  // An own setting of "/" trims to nothing, so it also falls back to the server.
  if (!own.empty()) return std::string(own);
  const std::string_view server = withoutTrailingSlashes(textSetting(settings, "server"));
  if (server.empty()) return {};
  return std::string(server) + std::string(pathOnServer);
}

}  // namespace qv
