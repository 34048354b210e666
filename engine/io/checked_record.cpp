/*
 * Builds and reads back binary records guarded by a running 64-bit checksum. Writer and reader
 * pass each field through the same chaining function, starting from zero, so equal fields in equal
 * order end in equal checksums. The reader tracks the bytes left before the stored checksum, and
 * its first failed take makes all later ones fail. Values taken are proved good only when finish()
 * returns true.
 */
#include "engine/io/checked_record.h"

#include <cstring>

namespace qv {
namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// Bits must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t rotate(std::uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

std::uint64_t mixWord(std::uint64_t lane, std::uint64_t word) {
  return rotate(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t loadWord(const unsigned char* p) {
  std::uint64_t word;
  // Copied because p may not be aligned for a 64-bit load.
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Four independent lanes keep the multiplier busy, so pictures of several megabytes are
// checked in a few milliseconds.
std::uint64_t hashBlock(const unsigned char* p, std::size_t count) {
  std::uint64_t lanes[4] = {kPrime1, kPrime2, ~kPrime1, ~kPrime2};
  std::size_t at = 0;
  // Whole 32-byte strides go to the lanes, then 8-byte words, then single bytes. 45 bytes make one
  // stride, one word and five bytes.
  for (; at + 32 <= count; at += 32)
    for (int i = 0; i < 4; ++i) lanes[i] = mixWord(lanes[i], loadWord(p + at + 8 * i));
  std::uint64_t h = rotate(lanes[0], 1) + rotate(lanes[1], 7) + rotate(lanes[2], 12) + rotate(lanes[3], 18);
  for (; at + 8 <= count; at += 8) h = mixWord(h, loadWord(p + at));
  for (; at < count; ++at) h = (h ^ p[at]) * kPrime1;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  return h;
}

}  // namespace

// The length is mixed in and each call is one link, so "ab" then "c" gives another checksum than
// "abc".
std::uint64_t CheckedRecord_chain(std::uint64_t checksum, const void* bytes, std::size_t count) {
  const std::uint64_t block = hashBlock(static_cast<const unsigned char*>(bytes), count);
  return mixWord(checksum ^ count, block);
}

void CheckedRecordWriter::put(const void* bytes, std::size_t count) {
  bytes_.append(static_cast<const char*>(bytes), count);
  checksum_ = CheckedRecord_chain(checksum_, bytes, count);
}

void CheckedRecordWriter::putString(std::string_view text) {
  putValue(static_cast<std::uint32_t>(text.size()));
  put(text.data(), text.size());
}

std::string CheckedRecordWriter::finish() {
  // Appended directly, not through put(), so the checksum does not cover itself.
  bytes_.append(reinterpret_cast<const char*>(&checksum_), sizeof checksum_);
  checksum_ = 0;
  return std::move(bytes_);
}

CheckedRecordReader::CheckedRecordReader(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size < sizeof checksum_) return;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return;
  // A 20-byte file leaves 12 bytes of fields before its checksum.
  left_ = size - sizeof checksum_;
  ok_ = true;
}

CheckedRecordReader::~CheckedRecordReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool CheckedRecordReader::take(void* bytes, std::size_t count) {
  // The count is tested before reading, so a field can never run into the stored checksum.
  if (!ok_ || count > left_ || std::fread(bytes, 1, count, file_) != count) {
    ok_ = false;
    return false;
  }
  left_ -= count;
  checksum_ = CheckedRecord_chain(checksum_, bytes, count);
  return true;
}

bool CheckedRecordReader::takeString(std::string& text, std::size_t limit) {
  std::uint32_t size = 0;
  // Checked against the bytes left before resizing, so a damaged length cannot ask for a huge
  // allocation.
  if (!takeValue(size) || size > limit || size > left_) {
    ok_ = false;
    return false;
  }
  text.resize(size);
  return take(text.data(), size);
}

bool CheckedRecordReader::finish() {
  std::uint64_t stored = 0;
  if (!ok_ || left_ != 0 || std::fread(&stored, 1, sizeof stored, file_) != sizeof stored) return false;
  // Nothing may follow: a file that grew since it was sized is not the one checked.
  return stored == checksum_ && std::fgetc(file_) == EOF;
}

}  // namespace qv
