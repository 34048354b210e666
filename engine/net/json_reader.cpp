#include "engine/net/json_reader.h"

#include <vector>

namespace qv {
namespace {

using nlohmann::json;

// Builds the value as the parser reports it, refusing the first array or object that would
// open past the depth limit, so the depth counted is that of what is parsed and nothing else.
class BoundedBuilder final : public json::json_sax_t {
 public:
  explicit BoundedBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

  bool null() override { return place(nullptr); }
  bool boolean(bool value) override { return place(value); }
  bool number_integer(number_integer_t value) override { return place(value); }
  bool number_unsigned(number_unsigned_t value) override { return place(value); }
  bool number_float(number_float_t value, const string_t&) override { return place(value); }
  bool string(string_t& value) override { return place(std::move(value)); }
  bool binary(binary_t& value) override { return place(json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& key) override {
    slot_ = &(*open_.back())[std::move(key)];
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t position, const std::string&, const json::exception&) override {
    refusal_ = complete_ ? JsonRefusal::AfterValue : JsonRefusal::NotJson;
    errorByte_ = position;
    return false;
  }

  json& root() { return root_; }
  // None after a parse that succeeded; TooDeep when a container was refused.
  JsonRefusal refusal() const { return refusal_; }
  std::size_t errorByte() const { return errorByte_; }

 private:
  // Where the next value goes: the root, the end of the open array, or the slot of the key
  // just read in the open object.
  template <class Value>
  json* put(Value&& value) {
    if (open_.empty()) {
      root_ = json(std::forward<Value>(value));
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.emplace_back(std::forward<Value>(value));
      return &parent.back();
    }
    *slot_ = json(std::forward<Value>(value));
    return slot_;
  }

  template <class Value>
  bool place(Value&& value) {
    put(std::forward<Value>(value));
    if (open_.empty()) complete_ = true;
    return true;
  }

  bool open(json container) {
    if (open_.size() >= maxDepth_) {
      refusal_ = JsonRefusal::TooDeep;
      return false;
    }
    // Safe to keep: an open container's own parent takes no new element until it closes.
    open_.push_back(put(std::move(container)));
    return true;
  }

  bool close() {
    open_.pop_back();
    if (open_.empty()) complete_ = true;
    return true;
  }

  std::size_t maxDepth_;
  json root_;
  std::vector<json*> open_;
  json* slot_ = nullptr;
  bool complete_ = false;
  JsonRefusal refusal_ = JsonRefusal::None;
  std::size_t errorByte_ = 0;
};

JsonRead refused(JsonRefusal refusal, std::string why) {
  return JsonRead{std::nullopt, refusal, std::move(why)};
}

// The whole of `text` as one value; it holds no NUL byte.
JsonRead parseWhole(std::string_view text, const JsonLimits& limits) {
  BoundedBuilder builder(limits.maxDepth);
  const bool read = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json,
                                    /*strict=*/true);
  if (read) return JsonRead{std::move(builder.root()), JsonRefusal::None, {}};
  const std::string at = " (byte " + std::to_string(builder.errorByte()) + ")";
  switch (builder.refusal()) {
    case JsonRefusal::TooDeep:
      return refused(JsonRefusal::TooDeep,
                     "nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    case JsonRefusal::AfterValue:
      return refused(JsonRefusal::AfterValue, "followed by more text" + at);
    default:
      return refused(JsonRefusal::NotJson, "not valid JSON" + at);
  }
}

}  // namespace

JsonRead readJson(std::string_view text, JsonLimits limits) {
  if (text.size() > limits.maxBytes) {
    return refused(JsonRefusal::TooLarge,
                   "larger than " + std::to_string(limits.maxBytes) + " bytes");
  }
  // The parser takes a NUL byte for the end of the text and would leave what follows unread.
  // No JSON text holds one (inside a string it must be escaped), so only what comes before it
  // is parsed, and a value that ends there still has bytes after it.
  const std::size_t nul = text.find('\0');
  JsonRead read = parseWhole(text.substr(0, nul), limits);
  if (nul != std::string_view::npos && read.value) {
    return refused(JsonRefusal::AfterValue,
                   "followed by more text (byte " + std::to_string(nul) + ")");
  }
  return read;
}

}  // namespace qv
