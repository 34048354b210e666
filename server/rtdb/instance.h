#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::server {

// The two database instances: "main" holds "Users/" and "versions/", "games" the game nodes.
enum class Instance { Main, Games };

inline constexpr std::size_t kInstanceCount = 2;

inline std::string_view instanceName(Instance instance) {
  return instance == Instance::Main ? "main" : "games";
}

inline std::optional<Instance> instanceNamed(std::string_view name) {
  if (name == "main") return Instance::Main;
  if (name == "games") return Instance::Games;
  return std::nullopt;
}

}  // namespace qv::server
