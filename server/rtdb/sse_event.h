#pragma once

#include "server/core/json_text.h"

#include <memory>
#include <string>
#include <string_view>

namespace qv::server {

// One Server-Sent Events message: "event: NAME\ndata: JSON\n\n".
inline std::shared_ptr<const std::string> sseEvent(std::string_view name, const Json& data) {
  auto text = std::make_shared<std::string>();
  text->append("event: ").append(name).append("\ndata: ").append(toText(data)).append("\n\n");
  return text;
}

// A put or patch event: {"path": path, "data": data}.
inline std::shared_ptr<const std::string> sseChange(std::string_view name, const std::string& path,
                                                    const Json& data) {
  return sseEvent(name, Json{{"path", path}, {"data", data}});
}

}  // namespace qv::server
