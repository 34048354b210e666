/*
 * Checks protected files from both ends: what is saved comes back exactly, and what was altered,
 * cut or signed with another key reads as missing. The fixture saves one good file before each
 * test; tests then rewrite it through the data folder and load it again. Captured stderr is part
 * of the contract, with one line for a refused file and silence for an absent one.
 */
#include "engine/io/protected_file.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/testing/scratch_folder.h"

namespace qv {
namespace {

// Used for saving and, unless a test passes another, for loading.
constexpr std::string_view kKey = "0123456789abcdef";
constexpr std::string_view kName = "Leaderboard_logIn.dat";

class ProtectedFileTest : public ::testing::Test {
 protected:
  // Runs before each test, so each starts from a valid file whose content equals the saved map.
  // The quotes in the nickname make escaping part of the plain case.
  void SetUp() override {
    saved.set("points", 1250);
    saved.set("nickname", "Player \"One\"");
    ASSERT_TRUE(saveProtected(folder, kName, saved, kKey));
  }

  // Dereferences without a check, which holds because SetUp has stored the file.
  std::string fileText() const { return *folder.readText(kName); }
  void replaceFile(const std::string& text) const { ASSERT_TRUE(folder.writeText(kName, text)); }

  // Loads and returns the lines written to stderr meanwhile.
  std::string loadLogging(std::optional<KeyValueMap>& loaded, std::string_view key = kKey) const {
    ::testing::internal::CaptureStderr();
    // Only the load runs while stderr is captured, so lines logged by earlier writes cannot upset
    // the counts.
    loaded = loadProtected(folder, kName, key);
    return ::testing::internal::GetCapturedStderr();
  }

  ScratchFolder scratch;
  DataFolder folder{scratch.path()};
  KeyValueMap saved;
};

TEST_F(ProtectedFileTest, NumbersAndTextsRoundTripExactly) {
  // Picked to strain number printing: negative zero, a subnormal (2.5e-310), both ends of the
  // range, and 2^44 + 0.5, which needs 46 significant bits. 9007199254740993 is 2^53 + 1, which a
  // double cannot hold, so the literal itself is already rounded.
  const double numbers[] = {0.0,   -0.0,  1.0,     -7.0,   0.1,         1.0 / 3.0,
                            2.5e-310, 1e300, 9007199254740993.0, 4294967296.0 * 4096.0 + 0.5,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest()};
  // Covers what JSON must escape, characters beyond ASCII, a NUL inside the text (3 + 1 + 6 = 10
  // bytes) and a text that looks like the file's own format.
  const std::string texts[] = {"", "plain", "quote \" and back\\slash", "line\nbreak\ttab",
                               "Доминó 🁣", std::string("nul\0inside", 10), "{\"v\":1}"};
  KeyValueMap map;
  for (std::size_t i = 0; i < std::size(numbers); ++i) map.set("n" + std::to_string(i), numbers[i]);
  for (std::size_t i = 0; i < std::size(texts); ++i) map.set("t" + std::to_string(i), texts[i]);
  map.set("ключ \"quoted\"", "key itself in UTF-8");

  ASSERT_TRUE(saveProtected(folder, "round.dat", map, kKey));
  auto loaded = loadProtected(folder, "round.dat", kKey);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, map);
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    double back = loaded->number("n" + std::to_string(i), 42);
    // Equality alone would miss a lost sign, because -0.0 == 0.0.
    EXPECT_EQ(std::signbit(back), std::signbit(numbers[i])) << i;
    EXPECT_EQ(back, numbers[i]) << i;
  }
}

TEST_F(ProtectedFileTest, FileIsTheDocumentedJson) {
  auto file = nlohmann::json::parse(fileText());
  EXPECT_EQ(file["v"], 1);
  EXPECT_EQ(file["data"]["points"], 1250.0);
  EXPECT_EQ(file["data"]["nickname"], "Player \"One\"");
  // 32 bytes of HMAC-SHA256, two hex digits each.
  EXPECT_EQ(file["mac"].get<std::string>().size(), 64u);
  EXPECT_EQ(fileText().find(kKey), std::string::npos) << "the key never lands in the file";
}

// One way to spoil a file: a label for the failure trace and a function from the good text to the
// bad one.
struct Damage {
  const char* name;
  std::function<std::string(const std::string&)> apply;
};

// Parsing and dumping also sorts the top-level keys, so "data" now comes before "v". That alone
// does no harm, as the check is made from the values, so a refusal is due to the edit.
std::string editJson(const std::string& text, const std::function<void(nlohmann::json&)>& edit) {
  auto file = nlohmann::json::parse(text);
  edit(file);
  return file.dump();
}

// Each case starts from the same good text, so the damages do not add up. Between them they reach
// the parser, the check of the form, the check of value types and the integrity check.
TEST_F(ProtectedFileTest, DamagedFilesReadAsMissingWithOneLogLine) {
  const Damage damages[] = {
      {"tampered number",
       [](const std::string& t) { return editJson(t, [](auto& f) { f["data"]["points"] = 99999; }); }},
      {"tampered text",
       [](const std::string& t) { return editJson(t, [](auto& f) { f["data"]["nickname"] = "x"; }); }},
      {"added key",
       [](const std::string& t) { return editJson(t, [](auto& f) { f["data"]["extra"] = 1; }); }},
      {"removed key",
       [](const std::string& t) { return editJson(t, [](auto& f) { f["data"].erase("points"); }); }},
      {"tampered mac",
       [](const std::string& t) {
         return editJson(t, [](auto& f) {
           std::string mac = f["mac"];
           // Swaps one digit for another that surely differs. The length stays 64, so the
           // comparison itself must catch it, unlike the short one below.
           mac[10] = mac[10] == '0' ? '1' : '0';
           f["mac"] = mac;
         });
       }},
      {"short mac",
       [](const std::string& t) { return editJson(t, [](auto& f) { f["mac"] = "00"; }); }},
      {"other version",
       [](const std::string& t) { return editJson(t, [](auto& f) { f["v"] = 2; }); }},
      {"nested value",
       [](const std::string& t) { return editJson(t, [](auto& f) { f["data"]["points"] = {1}; }); }},
      {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
      {"last byte cut", [](const std::string& t) { return t.substr(0, t.size() - 1); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"not json", [](const std::string&) { return std::string("\x89PNG garbage"); }},
      {"not an object", [](const std::string&) { return std::string("[1,2,3]"); }},
      {"ten thousand deep",
       [](const std::string&) {
         // Ten thousand nested arrays, far past the two levels allowed; the reader has to refuse
         // them rather than recurse until the stack runs out.
         return R"({"v":1,"data":{"points":)" + std::string(10'000, '[') +
                std::string(10'000, ']') + "}}";
       }},
      {"more after a NUL",
       [](const std::string& t) { return t + std::string(1, '\0') + R"({"v":1,"data":[[[)"; }},
      {"a second value after it", [](const std::string& t) { return t + t; }},
  };
  const std::string original = fileText();
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    replaceFile(damage.apply(original));
    std::optional<KeyValueMap> loaded;
    std::string log = loadLogging(loaded);
    EXPECT_EQ(loaded, std::nullopt);
    // Exactly one line: a refusal must be reported, but not again by each layer it passes through.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(kName), std::string::npos) << log;
  }
  // The untouched text loads again, which shows that the refusals came from the damage and not
  // from the rewriting.
  replaceFile(original);
  EXPECT_EQ(loadProtected(folder, kName, kKey), saved);
}

TEST_F(ProtectedFileTest, WrongKeyReadsAsMissing) {
  std::optional<KeyValueMap> loaded;
  // The file itself is sound, so it passes the parser and the form and fails only when the codes
  // are compared.
  std::string log = loadLogging(loaded, "fedcba9876543210");
  EXPECT_EQ(loaded, std::nullopt);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(log.find("fedcba"), std::string::npos) << "the key is never logged";
}

TEST_F(ProtectedFileTest, MissingFileReadsAsMissingSilently) {
  // Starts out holding an empty map, so the nullopt below must come from the load.
  std::optional<KeyValueMap> loaded = KeyValueMap{};
  ::testing::internal::CaptureStderr();
  loaded = loadProtected(folder, "never_written.dat", kKey);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(loaded, std::nullopt);
}

TEST_F(ProtectedFileTest, AStrayTemporaryFileLeavesTheOldFileReadable) {
  // A crash between writing the temporary file and renaming it.
  ASSERT_TRUE(folder.writeText(".Leaderboard_logIn.dat.tmp-Xy12Zq", "{\"v\":1,\"data\":{\"poi"));
  // Loading opens the exact name only, so a half-written neighbour plays no part.
  EXPECT_EQ(loadProtected(folder, kName, kKey), saved);
}

// Both kinds of refusal come before anything is written, so the file from SetUp must still load
// unchanged at the end.
TEST_F(ProtectedFileTest, UnstorableValuesAreRefusedAndTheOldFileKept) {
  const double unstorable[] = {std::nan(""), std::numeric_limits<double>::infinity()};
  for (double number : unstorable) {
    KeyValueMap map = saved;
    map.set("points", number);
    EXPECT_FALSE(saveProtected(folder, kName, map, kKey));
  }
  KeyValueMap badText = saved;
  // The bytes 0xff and 0xfe never occur in valid UTF-8, so turning the map into JSON throws and
  // the save returns false.
  badText.set("nickname", std::string("\xff\xfe broken"));
  EXPECT_FALSE(saveProtected(folder, kName, badText, kKey));
  EXPECT_EQ(loadProtected(folder, kName, kKey), saved);
}

TEST(KeyValueMap, ReadsFallBackWhenAbsentOrOfTheOtherKind) {
  KeyValueMap map;
  map.set("count", 3);
  map.set("name", "Ana");
  EXPECT_EQ(map.number("count"), 3);
  // The key is present but holds a text, so the fallback is returned; nothing is converted between
  // the two kinds.
  EXPECT_EQ(map.number("name", -1), -1);
  EXPECT_EQ(map.number("absent", 7), 7);
  EXPECT_EQ(map.text("name"), "Ana");
  EXPECT_EQ(map.text("count", "none"), "none");
  map.erase("count");
  EXPECT_FALSE(map.has("count"));
}

}  // namespace
}  // namespace qv
