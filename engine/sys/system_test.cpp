/*
 * Checks the platform name, which addresses are accepted, and how an accepted one reaches the
 * opener. The opener tests write a small shell script into a folder of their own, start it through
 * openAddressWith, and wait for the file in which it records its arguments.
 */
#include "engine/sys/system.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(System, PlatformNameOnThisBuild) { EXPECT_EQ(platformName(), "linux"); }

TEST(OpenAddress, RefusesAnythingButPlainHttpAddresses) {
  // The length 21 takes in the 20 characters of the address and the zero byte after them; without
  // it the string would end before the zero and be acceptable.
  const std::string refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "JavaScript:alert(document.cookie)",
      "https://example.com/\nrm -rf ~",
      "https://example.com/\r",
      std::string("https://example.com/\0x", 21),
      "https://example.com/a b",
      "https://example.com/\t",
      "https://example.com/\x7f",
      "https://example.com/\"quoted\"",
      "https://example.com/<tag>",
      "http://",
      "https:///no-host",
      "ftp://example.com/",
      "-https://example.com/",
      " https://example.com/",
      "",
  };
  for (const std::string& url : refused) {
    EXPECT_FALSE(isOpenableAddress(url)) << url;
    // Refusal comes before a process is started, so calling the real opener function here opens no
    // browser.
    EXPECT_FALSE(openAddress(url)) << url;
  }
  const std::string accepted[] = {
      "https://example.com/",
      "http://example.com/watch?v=a1&t=2#x",
      "HTTPS://EXAMPLE.COM",
      "https://ru.wikipedia.org/wiki/Домино",
      "https://example.com/a%20b;c=$(d)'e'",
  };
  // Only the check is called, because openAddress would really start the opener.
  for (const std::string& url : accepted) EXPECT_TRUE(isOpenableAddress(url)) << url;
}

// A stand-in opener that writes its arguments to a file, so no browser is started.
class OpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("quorvel-opener-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    opener = folder / "opener.sh";
    // The script ends each argument with a bar and renames the finished file into place, so a
    // reader that sees it never finds it half written.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string argumentsSeen() const {
    const fs::path args = opener.string() + ".args";
    // Waits at least ten seconds before giving up, since openAddressWith returns without waiting
    // for the script.
    for (int i = 0; i < 500 && !fs::exists(args); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::stringstream text;
    text << std::ifstream(args).rdbuf();
    return text.str();
  }

  fs::path folder;
  fs::path opener;
};

TEST_F(OpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  const std::string url = "https://example.com/?q=$(touch%20x);echo&a='b'";
  ASSERT_TRUE(openAddressWith(url, opener.string()));
  // A shell would have expanded or split the address, and a second argument would show as another
  // bar.
  EXPECT_EQ(argumentsSeen(), url + "|");
}

TEST_F(OpenerTest, AMissingOpenerFails) {
  EXPECT_FALSE(openAddressWith("https://example.com/", (folder / "no-such-opener").string()));
}

}  // namespace
}  // namespace qv
