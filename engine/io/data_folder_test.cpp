/*
 * Exercises the data folder on a real scratch directory, through the public calls and by looking
 * at the disk. The tests check that names stay inside the root, that old content survives until a
 * commit, and that failed or abandoned writes leave no temporary file. Counting directory entries
 * is how leftovers are caught. The last test needs no folder: it changes environment variables and
 * puts them back.
 */
#include "engine/io/data_folder.h"

#include <stdlib.h>

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/scratch_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch directory. The scratch member must come before the folder, whose
// initializer uses its path.
class DataFolderTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  // A subfolder that does not exist yet, so the first write has to create it.
  DataFolder folder{scratch.path() / "data"};
};

TEST_F(DataFolderTest, CreatesTheFolderOnFirstWriteAndReadsBack) {
  EXPECT_FALSE(fs::exists(folder.root()));
  EXPECT_FALSE(folder.exists("sound.txt"));
  EXPECT_EQ(folder.readText("sound.txt"), std::nullopt);

  ASSERT_TRUE(folder.writeText("sound.txt", "1"));
  EXPECT_TRUE(fs::is_directory(folder.root()));
  EXPECT_TRUE(folder.exists("sound.txt"));
  EXPECT_EQ(folder.readText("sound.txt"), "1");

  // The explicit length of 6 keeps the bytes from the NUL on; without it the string would end
  // after "png".
  std::string bytes("png\0\x01\xff", 6);
  ASSERT_TRUE(folder.writeText("my_pic.png", bytes));
  EXPECT_EQ(folder.readText("my_pic.png"), bytes);
}

TEST_F(DataFolderTest, ReplacesAndRemoves) {
  // The first content is longer on purpose: if the second write went over it in place, its tail
  // would show after "used".
  ASSERT_TRUE(folder.writeText("file_review.txt", "a much longer first content"));
  ASSERT_TRUE(folder.writeText("file_review.txt", "used"));
  EXPECT_EQ(folder.readText("file_review.txt"), "used");

  EXPECT_TRUE(folder.remove("file_review.txt"));
  EXPECT_FALSE(folder.exists("file_review.txt"));
  EXPECT_TRUE(folder.remove("file_review.txt")) << "a missing file counts as removed";
  // Only the files themselves are left behind, no temporary ones.
  EXPECT_TRUE(fs::is_empty(folder.root()));
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  // The root exists from here on, so the refusals below come from the names and not from a missing
  // folder.
  ASSERT_TRUE(folder.writeText("inside.txt", "x"));
  // Covers the empty name, both dot names, either kind of slash and an embedded NUL. "sub/../x"
  // would resolve inside the folder, yet is refused for its separators.
  const std::string_view refused[] = {"",      ".",          "..",          "../escape.txt",
                                      "a/b",   "/etc/passwd", "..\\up.txt", "sub/../x",
                                      std::string_view("nul\0name", 8)};
  for (std::string_view name : refused) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(folder.pathOf(name), std::nullopt);
    EXPECT_FALSE(folder.writeText(name, "x"));
    EXPECT_FALSE(folder.exists(name));
    EXPECT_EQ(folder.readText(name), std::nullopt);
    EXPECT_FALSE(folder.remove(name));
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "escape.txt"));
  // Names that look odd but are plain: three dots are no parent reference, and bytes beyond ASCII
  // are let through.
  for (std::string_view name : {"...", ".hidden", "Rules0_cpu_file.dat", "Ünïcode.dat"}) {
    EXPECT_EQ(folder.pathOf(name), folder.root() / name) << name;
  }
}

TEST_F(DataFolderTest, AStrayTemporaryFileFromACrashLeavesTheOldFileWhole) {
  ASSERT_TRUE(folder.writeText("match.dat", "old whole content"));
  // A crash after the temporary file was written but before the rename.
  std::ofstream(folder.root() / ".match.dat.tmp-Ab12Cd") << "new half";

  EXPECT_EQ(folder.readText("match.dat"), "old whole content");
  // The new temporary file gets a fresh unique name, so the stray one does not stand in the way.
  // It is not cleaned up either.
  ASSERT_TRUE(folder.writeText("match.dat", "next content"));
  EXPECT_EQ(folder.readText("match.dat"), "next content");
}

TEST_F(DataFolderTest, AFailedRenameReportsFailureAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(folder.writeText("keep.dat", "kept"));
  // A directory already holding the target name makes the final rename fail, after the temporary
  // file was created and written without trouble.
  fs::create_directories(folder.root() / "blocked.dat" / "child");

  EXPECT_FALSE(folder.writeText("blocked.dat", "lost?"));
  EXPECT_TRUE(fs::is_directory(folder.root() / "blocked.dat" / "child"));
  EXPECT_EQ(folder.readText("keep.dat"), "kept");
  int entries = 0;
  // The iterator skips "." and "..", so a temporary file left behind would make the count 3.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.root())) ++entries;
  EXPECT_EQ(entries, 2) << "only keep.dat and the directory";
}

TEST_F(DataFolderTest, PartsAreWrittenInOrderAsOneFileUnderEitherSync) {
  // The views in parts point into this string, so it must outlive them. Its NUL bytes check that
  // lengths, not terminators, decide what is written.
  const std::string pixels("\0\x01\xff\0", 4);
  // The empty part adds nothing and must not count as a failure: the file is 6 + 0 + 4 + 3 = 13
  // bytes.
  const std::vector<std::string_view> parts{"stamp:", "", pixels, "end"};
  for (DataFolder::Sync sync : {DataFolder::Sync::Durable, DataFolder::Sync::CacheOnly}) {
    ASSERT_TRUE(folder.writeParts("kit.bin", parts, sync));
    EXPECT_EQ(folder.readText("kit.bin"), "stamp:" + pixels + "end");
  }
  fs::create_directories(folder.root() / "blocked.bin" / "child");
  EXPECT_FALSE(folder.writeParts("blocked.bin", parts, DataFolder::Sync::CacheOnly));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.root())) ++entries;
  EXPECT_EQ(entries, 2) << "only kit.bin and the directory";
}

// A file made a piece at a time shows only once committed; one let go half-written leaves the
// old file whole and nothing else behind.
TEST_F(DataFolderTest, AFileWrittenPieceByPieceReplacesTheOldOnlyWhenCommitted) {
  ASSERT_TRUE(folder.writeText("kit.bin", "old"));
  {
    // Lives only to the end of this block, where its destructor must remove the uncommitted
    // temporary file.
    std::unique_ptr<AtomicFileWriter> file = folder.startFile("kit.bin", DataFolder::Sync::CacheOnly);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->write("half "));
    EXPECT_EQ(folder.readText("kit.bin"), "old");
  }
  EXPECT_EQ(folder.readText("kit.bin"), "old");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.root())) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file is left behind";

  std::unique_ptr<AtomicFileWriter> file = folder.startFile("kit.bin", DataFolder::Sync::Durable);
  ASSERT_TRUE(file);
  for (std::string_view piece : {"new ", "", "whole"}) ASSERT_TRUE(file->write(piece));
  // All pieces are written by now, yet readers still get the old content, since only commit()
  // renames.
  EXPECT_EQ(folder.readText("kit.bin"), "old");
  ASSERT_TRUE(file->commit());
  EXPECT_EQ(folder.readText("kit.bin"), "new whole");
  EXPECT_FALSE(file->write("more")) << "a committed file takes nothing more";
  EXPECT_EQ(folder.startFile("../escape.bin", DataFolder::Sync::CacheOnly), nullptr);
}

TEST(DataFolderRoot, FollowsXdgDataHomeThenHome) {
  // Copied into strings, because the pointers getenv returns may not outlast the setenv calls
  // below.
  std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";

  // The checks from here on are EXPECT, not ASSERT, so a failing one still reaches the lines that
  // restore the environment.
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/xdg/data/quorvel"));
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/home/player/.local/share/quorvel"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/home/player/.local/share/quorvel"));

  // An empty copy stands for a variable that was not set, so it is unset again rather than set to
  // nothing.
  if (oldXdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace qv
