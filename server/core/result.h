#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace qv::server {

// Why a call did not do its work, as a text meant for a log line or an error reply.
struct Failure {
  std::string text;
};

inline Failure failure(std::string text) { return Failure{std::move(text)}; }

// The value of a call that can fail, or the reason it failed. The server reports every failure
// this way instead of throwing; exceptions from libraries are caught at their call and turned
// into a Failure there.
//
//   Result<DbPath> path = DbPath::parse(text, true);
//   if (!path) return reply(400, path.error());
//   use(*path);
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failed) : state_(std::in_place_index<1>, std::move(failed)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return *std::get_if<0>(&state_);
  }
  const T& value() const& {
    assert(ok());
    return *std::get_if<0>(&state_);
  }
  T&& value() && {
    assert(ok());
    return std::move(*std::get_if<0>(&state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const std::string& error() const {
    assert(!ok());
    return std::get_if<1>(&state_)->text;
  }
  // The failure again, to pass up to a caller with a different value type.
  Failure failed() const { return Failure{error()}; }

 private:
  std::variant<T, Failure> state_;
};

// The outcome of a call with no value: done, or the reason it was not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failed) : failed_(true), error_(std::move(failed.text)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const std::string& error() const {
    assert(failed_);
    return error_;
  }
  Failure failed() const { return Failure{error_}; }

 private:
  bool failed_ = false;
  std::string error_;
};

using Status = Result<void>;

}  // namespace qv::server
