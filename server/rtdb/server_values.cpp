/*
 * Replaces the ".sv" placeholders in a new value, in place, walking the current value alongside so
 * that an increment finds the number it adds to. A failure can leave the value partly resolved, so
 * the caller must then discard it.
 */
#include "server/rtdb/server_values.h"

namespace qv::server {
namespace {

const Json kNull = nullptr;

// Returns a reference, hence the lasting kNull for a child that doesn't exist.
const Json& childOf(const Json& current, const std::string& key) {
  if (!current.is_object()) return kNull;
  const auto it = current.find(key);
  return it == current.end() ? kNull : *it;
}

Status increment(Json& value, const Json& amount, const Json& current) {
  if (!amount.is_number()) return failure("increment needs a number");
  if (!current.is_number()) {
    value = amount;
  } else if (current.is_number_float() || amount.is_number_float()) {
    value = current.get<double>() + amount.get<double>();
  } else {
    std::int64_t sum = 0;
    // An integer sum beyond 64 bits is stored as a floating-point number instead of wrapping
    // around.
    if (__builtin_add_overflow(current.get<std::int64_t>(), amount.get<std::int64_t>(), &sum)) {
      value = current.get<double>() + amount.get<double>();
    } else {
      value = sum;
    }
  }
  return {};
}

}  // namespace

Status resolveServerValues(Json& value, const Json& current, std::int64_t nowMs) {
  if (value.is_object()) {
    const auto sv = value.find(".sv");
    if (sv != value.end()) {
      if (value.size() != 1) return failure("\".sv\" must stand alone in its object");
      if (*sv == "timestamp") {
        value = nowMs;
        return {};
      }
      if (sv->is_object() && sv->size() == 1 && sv->contains("increment")) {
        // Copied because the amount lies inside `value`, which increment() overwrites.
        const Json amount = (*sv)["increment"];
        return increment(value, amount, current);
      }
      return failure("unknown server value");
    }
    for (auto& [key, child] : value.items()) {
      if (Status resolved = resolveServerValues(child, childOf(current, key), nowMs); !resolved) {
        return resolved;
      }
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      // Lists in the current value are looked up as objects keyed "0", "1" and so on.
      Status resolved = resolveServerValues(value[i], childOf(current, std::to_string(i)), nowMs);
      if (!resolved) return resolved;
    }
  }
  return {};
}

}  // namespace qv::server
