#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

// A binary record whose last eight bytes are a checksum of everything before them, so a
// file that was cut short, grew or had a byte changed is refused as a whole.
// The checksum is chained field by field: a reader must take the record in the same pieces
// the writer put it down in (a number, a block of pixels ...). Numbers are in the machine's
// own byte order: the records are caches that never leave the machine that wrote them.
class CheckedRecordWriter {
 public:
  void put(const void* bytes, std::size_t count);
  template <class T>
  void putValue(const T& value) {
    put(&value, sizeof value);
  }
  void putString(std::string_view text);
  // The record with its checksum; the writer is left empty.
  std::string finish();

 private:
  std::string bytes_;
  std::uint64_t checksum_ = 0;
};

class CheckedRecordReader {
 public:
  // A reader of the file; fails at once (ok() false) when it cannot be opened.
  explicit CheckedRecordReader(const std::filesystem::path& path);
  ~CheckedRecordReader();
  CheckedRecordReader(const CheckedRecordReader&) = delete;
  CheckedRecordReader& operator=(const CheckedRecordReader&) = delete;

  bool ok() const { return ok_; }
  // False (and ok() false from then on) when fewer than `count` bytes are left before the
  // checksum.
  bool take(void* bytes, std::size_t count);
  template <class T>
  bool takeValue(T& value) {
    return take(&value, sizeof value);
  }
  // A string of at most `limit` bytes.
  bool takeString(std::string& text, std::size_t limit);
  // Bytes left before the checksum, so a reader can refuse a count that cannot fit.
  std::uint64_t left() const { return left_; }
  // True when everything before the checksum was taken and the checksum matches.
  bool finish();

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t left_ = 0;
  std::uint64_t checksum_ = 0;
  bool ok_ = false;
};

// The checksum the record uses, exposed for its tests.
std::uint64_t CheckedRecord_chain(std::uint64_t checksum, const void* bytes, std::size_t count);

}  // namespace qv
