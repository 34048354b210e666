#include "engine/io/checked_record.h"

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/scratch_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class CheckedRecordTest : public ::testing::Test {
 protected:
  // A record of a number, a string and a block of bytes, as a cache lays one down.
  void writeSample() {
    CheckedRecordWriter writer;
    writer.putValue(std::int32_t{-7});
    writer.putString("Spr_tile_face");
    writer.put(block.data(), block.size());
    bytes = writer.finish();
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Reads the sample back as it was written; true when every piece and the checksum hold.
  bool readSample() {
    CheckedRecordReader reader(path);
    std::int32_t number = 0;
    std::string name;
    std::vector<unsigned char> pixels(block.size());
    if (!reader.takeValue(number) || !reader.takeString(name, 64) || !reader.take(pixels.data(), pixels.size()))
      return false;
    if (!reader.finish()) return false;
    EXPECT_EQ(number, -7);
    EXPECT_EQ(name, "Spr_tile_face");
    EXPECT_EQ(pixels, block);
    return true;
  }
  void rewrite(const std::string& content) { std::ofstream(path, std::ios::binary | std::ios::trunc) << content; }

  ScratchFolder scratch;
  fs::path path = scratch.path() / "record.bin";
  std::vector<unsigned char> block = std::vector<unsigned char>(1000, 0x5a);
  std::string bytes;
};

TEST_F(CheckedRecordTest, ReadsBackWhatWasWritten) {
  writeSample();
  EXPECT_TRUE(readSample());
}

TEST_F(CheckedRecordTest, RefusesAChangedByteAnywhere) {
  writeSample();
  // The number, the string's length, its text, the block's first and last byte, the checksum.
  for (std::size_t at : {std::size_t{0}, std::size_t{4}, std::size_t{9}, std::size_t{21},
                         bytes.size() - 9, bytes.size() - 1}) {
    SCOPED_TRACE(at);
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x10);
    rewrite(changed);
    EXPECT_FALSE(readSample());
  }
}

TEST_F(CheckedRecordTest, RefusesAFileCutShortOrGrownOrMissing) {
  writeSample();
  for (const std::string& content : {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 3), std::string(), bytes + "x"}) {
    SCOPED_TRACE(content.size());
    rewrite(content);
    EXPECT_FALSE(readSample());
  }
  fs::remove(path);
  EXPECT_FALSE(readSample());
}

TEST_F(CheckedRecordTest, RefusesAStringLongerThanItsLimitOrThanTheFile) {
  CheckedRecordWriter writer;
  writer.putString(std::string(100, 'a'));
  rewrite(writer.finish());
  std::string text;
  EXPECT_FALSE(CheckedRecordReader(path).takeString(text, 99));
  CheckedRecordWriter huge;
  huge.putValue(std::uint32_t{0xFFFFFFF0u});
  rewrite(huge.finish());
  CheckedRecordReader reader(path);
  EXPECT_FALSE(reader.takeString(text, 0xFFFFFFFFu));
  EXPECT_FALSE(reader.ok());
}

}  // namespace
}  // namespace qv
