/*
 * Tests the document reader mostly through tables of small changes to one valid document. Each row
 * changes a fresh copy, which must then be refused with a given reason or accepted. Refused
 * documents are checked both as JSON and as text, and both forms must give the same message.
 * Further tests feed in raw texts, look at the state that was read, and check board records
 * without a document around them.
 */
#include "game/rules/document_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/rules/board_json.h"
#include "game/rules/json_text.h"

namespace qv::rules {
namespace {

using nlohmann::json;

// Holds exactly one deal for two players: 6 tiles with A, 7 with B and 35 on the board make 14.
// Taking a tile away therefore breaks the total, and a row that adds tiles has to pick them from
// the 14 that are not used here, such as 55 or 66.
json validDocument() {
  return json::parse(R"({
    "order": ["A", "B"],
    "matchInitData": {"rules": 0},
    "playerTurn": "A",
    "data": {
      "A": {"hand": ["00", "01", "02", "03", "04", "06"], "points": 0},
      "B": {"hand": ["11", "12", "13", "14", "15", "16", "22"], "points": 0},
      "match": {"0": "35", "L": "3", "R": "5"}
    }
  })");
}

// The reason is only looked for inside the message, so a row pins down which rule refused the
// document without fixing the whole wording.
struct BrokenCase {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* reason;  // part of the message
};

// Replaces the board but leaves the hands alone, so the number of tiles can change as well. The
// reader handles the record before it counts tiles, so a malformed record is still reported for
// its own fault.
void setRecord(json& d, const char* record) { d["data"]["match"] = json::parse(record); }

// The reader stops at its first problem, so a row that upsets several rules must expect the one
// checked earliest. Changing the order of the reader's steps can change which reason a row gets.
const BrokenCase kBroken[] = {
    {"no order", [](json& d) { d.erase("order"); }, "\"order\" is missing"},
    {"one player", [](json& d) { d["order"] = {"A"}; }, "2 to 4 players"},
    {"five players", [](json& d) { d["order"] = {"A", "B", "C", "D", "E"}; }, "2 to 4 players"},
    {"same id twice", [](json& d) { d["order"] = {"A", "A"}; }, "appears twice in \"order\""},
    {"id not a text", [](json& d) { d["order"][1] = 7; }, "not a non-empty text"},
    {"empty id", [](json& d) { d["order"][1] = ""; }, "not a non-empty text"},
    {"reserved id", [](json& d) { d["order"][1] = "match"; }, "reserved key"},
    {"rules 3", [](json& d) { d["matchInitData"]["rules"] = 3; }, "not 0, 1 or 2"},
    {"rules as text", [](json& d) { d["matchInitData"]["rules"] = "1"; }, "not 0, 1 or 2"},
    {"rules 1.5", [](json& d) { d["matchInitData"]["rules"] = 1.5; }, "not 0, 1 or 2"},
    {"no rules", [](json& d) { d.erase("matchInitData"); }, "\"rules\" is missing"},
    {"turn not in order", [](json& d) { d["playerTurn"] = "C"; }, "is not one of \"order\""},
    {"turn not a text", [](json& d) { d["playerTurn"] = 0; }, "\"playerTurn\" is missing or not a text"},
    {"no data", [](json& d) { d.erase("data"); }, "\"data\" is missing"},
    {"player without entry", [](json& d) { d["data"].erase("B"); }, "has no entry"},
    {"hand not a list", [](json& d) { d["data"]["A"]["hand"] = "00"; }, "is not a list"},
    {"tile larger pip first", [](json& d) { d["data"]["A"]["hand"][0] = "10"; }, "not smaller-pip-first"},
    {"no tile", [](json& d) { d["data"]["A"]["hand"][0] = "7a"; }, "is not a tile"},
    {"tile as number", [](json& d) { d["data"]["A"]["hand"][0] = 35; }, "not a tile text"},
    {"tile twice in a hand", [](json& d) { d["data"]["A"]["hand"][1] = "00"; }, "appears twice in the hand"},
    {"points not a multiple of five", [](json& d) { d["data"]["A"]["points"] = 7; }, "multiple of five"},
    {"negative points", [](json& d) { d["data"]["A"]["points"] = -5; }, "multiple of five"},
    {"points as text", [](json& d) { d["data"]["A"]["points"] = "5"; }, "multiple of five"},
    {"huge points", [](json& d) { d["data"]["A"]["points"] = 1e300; }, "multiple of five"},
    {"no points", [](json& d) { d["data"]["A"].erase("points"); }, "has no \"points\""},
    {"tile in two hands", [](json& d) { d["data"]["A"]["hand"][0] = "11"; }, "elsewhere too"},
    {"tile in a hand and on the board", [](json& d) { d["data"]["A"]["hand"][0] = "35"; }, "elsewhere too"},
    {"hand too large",
     [](json& d) {
       // Lists 27 tiles, the whole set except 35, which is on the board. That stays within the
       // size of the set, so the hand is read without complaint and only the limit of 21 for two
       // players refuses it.
       json all = json::array();
       for (const char* t : {"00", "01", "02", "03", "04", "05", "06", "11", "12", "13", "14", "15", "16", "22",
                             "23", "24", "25", "26", "33", "34", "36", "44", "45", "46", "55", "56", "66"}) {
         all.push_back(t);
       }
       d["data"]["A"]["hand"] = all;
       // B's tiles are now all in A's hand. Left in place, they would be reported as held twice
       // before the hand sizes are looked at.
       d["data"]["B"].erase("hand");
     },
     "at most 21"},
    {"too few tiles for a deal", [](json& d) { d["data"]["B"]["hand"].erase(0); }, "gives 14 or more"},
    {"Block hand grown by drawing",
     [](json& d) {
       // Under rules 1 nothing can be drawn, so a hand may not pass the 7 tiles of its deal. B
       // goes from 7 to 8; 66 is used because it is free and cannot trip the duplicate check
       // first.
       d["matchInitData"]["rules"] = 1;
       d["data"]["B"]["hand"].push_back("66");
     },
     "at most 7"},
    {"Block tiles missing",
     [](json& d) {
       // Leaves 13 tiles in all. Without a boneyard the total must be exactly 14.
       d["matchInitData"]["rules"] = 1;
       d["data"]["B"]["hand"].erase(0);
     },
     "gives 14"},
    {"record not an object", [](json& d) { d["data"]["match"] = "35"; }, "not an object"},
    {"record without R", [](json& d) { setRecord(d, R"({"0":"35","L":"3"})"); }, "lacks \"R\""},
    {"record without origin", [](json& d) { setRecord(d, R"({"L":"3","R":"5"})"); }, "lacks \"0\""},
    {"spinner without U", [](json& d) { setRecord(d, R"({"0":"55","L":"5","R":"5","D":"5","S":"55"})"); },
     "has \"S\" without \"U\""},
    {"U without spinner", [](json& d) { setRecord(d, R"({"0":"35","L":"3","R":"5","U":"3"})"); }, "without \"S\""},
    {"unknown record key", [](json& d) { setRecord(d, R"({"0":"35","L":"3","R":"5","X":"1"})"); }, "unknown key"},
    {"line with no pip", [](json& d) { setRecord(d, R"({"0":"35","L":"3x","R":"5"})"); }, "form no tile"},
    {"line as number", [](json& d) { setRecord(d, R"({"0":"35","L":3,"R":"5"})"); }, "is not a text"},
    {"empty line", [](json& d) { setRecord(d, R"({"0":"35","L":"","R":"5"})"); }, "is empty"},
    {"line not at the centre", [](json& d) { setRecord(d, R"({"0":"35","L":"5","R":"3"})"); }, "does not begin"},
    {"spinner lines not at its pip", [](json& d) { setRecord(d, R"({"0":"55","L":"5","R":"5","U":"4","D":"5","S":"55"})"); },
     "does not begin"},
    {"origin no tile", [](json& d) { setRecord(d, R"({"0":"53","L":"5","R":"3"})"); }, "\"0\" of the board record"},
    {"spinner not a double", [](json& d) { setRecord(d, R"({"0":"35","L":"3","R":"5","U":"3","D":"3","S":"35"})"); },
     "is not a double"},
    {"double origin without spinner", [](json& d) { setRecord(d, R"({"0":"55","L":"5","R":"5"})"); }, "is a double but"},
    {"double inside a line without spinner", [](json& d) { setRecord(d, R"({"0":"35","L":"3","R":"5566"})"); },
     "double inside"},
    {"two doubles without spinner", [](json& d) { setRecord(d, R"({"0":"35","L":"33","R":"55"})"); }, "both"},
    {"tile twice on the board", [](json& d) { setRecord(d, R"({"0":"35","L":"343","R":"5"})"); }, "lies twice on the board"},
    {"origin off the board", [](json& d) { setRecord(d, R"({"0":"35","L":"6","R":"6","U":"6","D":"6","S":"66"})"); },
     "is not on the board"},
    {"tiles on U under Draw", [](json& d) { setRecord(d, R"({"0":"55","L":"5","R":"5","U":"56","D":"5","S":"55"})"); },
     "only All Fives"},
    {"last move by a stranger",
     [](json& d) { d["data"]["lastMove"] = {{"player_uid", "Z"}, {"dominoe", "35"}, {"draw", 0}, {"points", 0}}; },
     "\"player_uid\""},
    {"last move draws -1",
     [](json& d) { d["data"]["lastMove"] = {{"player_uid", "A"}, {"dominoe", "35"}, {"draw", -1}, {"points", 0}}; },
     "\"draw\""},
    {"last move points 3",
     [](json& d) { d["data"]["lastMove"] = {{"player_uid", "A"}, {"dominoe", "35"}, {"draw", 0}, {"points", 3}}; },
     "multiple of five"},
    {"last move tile 99",
     [](json& d) { d["data"]["lastMove"] = {{"player_uid", "A"}, {"dominoe", "99"}, {"draw", 0}, {"points", 0}}; },
     "\"dominoe\""},
    {"last move not an object", [](json& d) { d["data"]["lastMove"] = json::array(); }, "\"lastMove\" is not an object"},
};

// Each row becomes a test of its own, so one failing row does not keep the rest from running.
class BrokenDocument : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDocument, IsRefusedWithItsReason) {
  const BrokenCase& c = GetParam();
  // Built anew for every row, so changes never carry over from one case to the next.
  json doc = validDocument();
  c.breakIt(doc);
  const auto problem = Dominoes_checkDocument(doc);
  // Must be an ASSERT: the next check dereferences the message, which does not exist if the
  // document was accepted.
  ASSERT_TRUE(problem.has_value()) << c.name;
  EXPECT_NE(problem->find(c.reason), std::string::npos) << c.name << ": " << *problem;
  // The text form says the same.
  EXPECT_EQ(Dominoes_checkDocument(std::string_view{Json_text(doc)}), problem);
}

INSTANTIATE_TEST_SUITE_P(Checker, BrokenDocument, ::testing::ValuesIn(kBroken));

// The text is a std::string and not a C string because one case has a NUL byte in the middle,
// where a C string would end.
struct TextCase {
  std::string text;
  const char* reason;
};

// Covers what fails before any game rule is looked at, and the two cases that parse but are not
// objects. The 100 balanced brackets are valid JSON, so only the depth limit can refuse them; the
// 10,000 unclosed ones show that depth is reported ahead of the missing ends. The texts that begin
// with a valid document show that whatever follows it is not ignored.
TEST(DocumentChecker, RefusesTextsThatAreNoDocument) {
  const TextCase cases[] = {
      {"", "not valid JSON"},
      {"{\"order\": [", "not valid JSON"},
      {"[]", "not a JSON object"},
      {"null", "not a JSON object"},
      {std::string(100, '[') + std::string(100, ']'), "nests deeper"},
      {std::string(10'000, '['), "nests deeper"},
      {"{\"a\":\"" + std::string(kMaxDocumentBytes, 'x') + "\"}", "larger than"},
      {Json_text(validDocument()) + std::string(1, '\0') + "{\"order\": [[[", "NUL"},
      {Json_text(validDocument()) + " {}", "not valid JSON"},
  };
  for (const TextCase& c : cases) {
    // The view takes its length from the string, so the bytes after the NUL reach the checker too.
    const auto problem = Dominoes_checkDocument(std::string_view{c.text});
    ASSERT_TRUE(problem.has_value()) << c.text.substr(0, 30);
    EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
  }
}

// Only the arrays and objects the parser reads count as depth, not brackets inside texts.
TEST(DocumentChecker, BracketsInsideTextsAreNoNesting) {
  // The unread key "note" carries the brackets. The quote and backslash between them are escaped
  // in the text; a depth count that took the escaped quote for the end of the text would go on to
  // count the 40 braces after it.
  json doc = validDocument();
  doc["data"]["A"]["note"] = std::string(40, '[') + "\"\\" + std::string(40, '{');
  doc["data"]["B"]["note"] = std::string(40, ']');
  const std::string text = Json_text(doc);
  EXPECT_EQ(Dominoes_checkDocument(std::string_view{text}), std::nullopt) << text;
}

// Has no reason field, since acceptance means there is no message at all.
struct AcceptedCase {
  const char* name;
  std::function<void(json&)> change;
};

// Documents that look unusual but must pass. In the row that is not re-rooted, 55 lies at the end
// of R without "S"; the re-rooted row shows the same two tiles with 55 as the centre and 35
// reached through L as "53".
const AcceptedCase kAccepted[] = {
    {"as it is", [](json&) {}},
    {"with the server's timestamp", [](json& d) { d["timestamp"] = 1700000000123; }},
    {"first double not yet re-rooted", [](json& d) { setRecord(d, R"({"0":"35","L":"3","R":"55"})"); }},
    {"re-rooted", [](json& d) { setRecord(d, R"({"0":"35","L":"53","R":"5","U":"5","D":"5","S":"55"})"); }},
    {"database dropped an empty hand",
     [](json& d) {
       // A's hand is now empty, so B takes over its six tiles. B's 13 and the one on the board
       // keep the total at 14.
       d["data"]["A"].erase("hand");
       setRecord(d, R"({"0":"35","L":"3","R":"5"})");
       d["data"]["B"]["hand"] = {"00", "01", "02", "03", "04", "06", "11", "12", "13", "14", "15", "16", "22"};
     }},
    {"database dropped the empty board",
     [](json& d) {
       // With the board gone, 35 moves to A's hand; otherwise only 13 tiles would be left and the
       // document would be refused.
       d["data"].erase("match");
       d["data"]["A"]["hand"].push_back("35");
     }},
    {"empty board as null or {}",
     [](json& d) {
       // The same move of 35 as in the row above, this time with an empty record present instead
       // of a missing key.
       d["data"]["match"] = json::object();
       d["data"]["A"]["hand"].push_back("35");
     }},
    {"points written as 5.0", [](json& d) { d["data"]["A"]["points"] = 5.0; }},
    {"last move was a pass",
     [](json& d) { d["data"]["lastMove"] = {{"player_uid", "B"}, {"dominoe", ""}, {"draw", 3}, {"points", 0}}; }},
    {"All Fives tiles on U and D",
     [](json& d) {
       // Three tiles lie on the board: 55 in the centre, 56 on U and 35 on D. None of them is in a
       // hand, and with the 13 held the total is 16, which is allowed because it may exceed the
       // deal.
       d["matchInitData"]["rules"] = 2;
       setRecord(d, R"({"0":"55","L":"5","R":"5","U":"56","D":"53","S":"55"})");
     }},
};

class AcceptedDocument : public ::testing::TestWithParam<AcceptedCase> {};

// Compares with nullopt instead of testing for a value, so a failure can show the message that was
// returned.
TEST_P(AcceptedDocument, PassesTheChecker) {
  json doc = validDocument();
  GetParam().change(doc);
  EXPECT_EQ(Dominoes_checkDocument(doc), std::nullopt) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Checker, AcceptedDocument, ::testing::ValuesIn(kAccepted));

TEST(DocumentReader, ReadsTheState) {
  json doc = validDocument();
  // 35 is also on the board. The last move only repeats a tile that was played, so it takes no
  // part in the duplicate check.
  doc["data"]["lastMove"] = {{"player_uid", "B"}, {"dominoe", "35"}, {"draw", 2}, {"points", 0}};
  auto read = Dominoes_readDocument(doc);
  // Stops here on a refused document, since the lines below reach into the result.
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->state.seatCount, 2);
  EXPECT_EQ(read->state.seats[1].uid, "B");
  EXPECT_EQ(read->state.seats[1].hand.size(), 7);
  EXPECT_EQ(read->state.match.origin.text(), "35");
  EXPECT_EQ(read->lastMove->draw, 2);
  EXPECT_EQ(read->lastMove->dominoe->text(), "35");
}

// A returned value is a complaint, so EXPECT_FALSE marks the accepted records. The empty record
// passes, and so does one with 66 as the centre and 56 and 35 along L.
TEST(RecordChecker, RecordsOnTheirOwn) {
  EXPECT_FALSE(Dominoes_checkRecord(std::string_view{"{}"}));
  EXPECT_FALSE(Dominoes_checkRecord(std::string_view{R"({"0":"35","L":"653","R":"6","U":"6","D":"6","S":"66"})"}));
  // The same record without U and D is refused, since a record with "S" needs all four lines.
  EXPECT_TRUE(Dominoes_checkRecord(std::string_view{R"({"0":"35","L":"653","R":"6","S":"66"})"}));
  EXPECT_TRUE(Dominoes_checkRecord(std::string_view{"[1,2]"}));
  // Forty fives in a row would need tile 55 again and again, though the set holds it once.
  EXPECT_TRUE(Dominoes_checkRecord(std::string_view{R"({"0":"35","L":"3","R":")" + std::string(40, '5') + "\"}"}));
}

}  // namespace
}  // namespace qv::rules
