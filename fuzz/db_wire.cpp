// Database values in wire form as replies and stream events carry them. The stored form holds no
// null, no array and no empty object; it survives the way back through the wire form; and a value
// put at a location reads back from there.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.h"
#include "engine/net/db_wire.h"

namespace {

bool isStoredForm(const nlohmann::json& value) {
  if (value.is_null() || value.is_array()) return false;
  if (!value.is_object()) return true;
  if (value.empty()) return false;
  for (const auto& child : value) {
    if (!isStoredForm(child)) return false;
  }
  return true;
}

const nlohmann::json* at(const nlohmann::json& root, const std::vector<std::string>& keys) {
  const nlohmann::json* node = &root;
  for (const std::string& key : keys) {
    if (!node->is_object()) return nullptr;
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::vector<std::string> keys = qv::splitDbPath(input.ConsumeRandomLengthString(64));
  const std::string rootText = input.ConsumeRandomLengthString(1024);
  const nlohmann::json wire = nlohmann::json::parse(input.ConsumeRemainingBytesAsString(), nullptr, false);
  if (wire.is_discarded()) return 0;

  const nlohmann::json stored = qv::toStoredForm(wire);
  FUZZ_CHECK(stored.is_null() || isStoredForm(stored), "the stored form holds a null, an array or an empty object");
  FUZZ_CHECK(qv::toStoredForm(qv::toWireForm(stored)) == stored, "the stored form changed on its way through the wire form");

  nlohmann::json root = qv::toStoredForm(nlohmann::json::parse(rootText, nullptr, false));
  if (root.is_discarded()) root = nullptr;
  for (const std::string& key : keys) {
    if (key.empty()) return 0;
  }
  qv::setStored(root, keys, stored);
  FUZZ_CHECK(root.is_null() || isStoredForm(root), "a put left the root out of stored form");
  const nlohmann::json* got = at(root, keys);
  if (stored.is_null()) {
    FUZZ_CHECK(got == nullptr || got->is_null(), "a deleted location still holds a value");
  } else {
    FUZZ_CHECK(got != nullptr && *got == stored, "a put value does not read back from its location");
  }
  return 0;
}
