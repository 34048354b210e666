/*
 * Runs matches through the full cycle: a document is received, a move or a new round makes the
 * next document, and that document is received again with the earlier state as the current one.
 * Most cases start from midGame and change a key or a field of it, so expected values can be
 * worked out from that one position. Cases with random deals use fixed seeds and check counts and
 * keys, not which tiles were dealt.
 */
#include "game/rules/move_path.h"

#include <gtest/gtest.h>

#include "game/rules/document.h"
#include "game/rules/json_text.h"
#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using nlohmann::json;
using test::texts;
using Texts = std::vector<std::string>;

// A two-player Draw match in mid-play, as a document.
json midGame() {
  // The hands hold 7 and 6 tiles and the board 1, which leaves 14 of the 28 in the boneyard. The
  // open pips are 3 on L and 5 on R. Tests below depend on these tiles, such as 05, 22 and 24
  // being in no hand, so a change here can break them.
  return json::parse(R"({
    "order": ["you", "CPU_1"],
    "matchInitData": {"rules": 0},
    "playerTurn": "you",
    "timestamp": 1700000000000,
    "data": {
      "you": {"hand": ["55", "01", "02", "03", "04", "06", "00"], "points": 0},
      "CPU_1": {"hand": ["11", "12", "13", "14", "15", "16"], "points": 0},
      "match": {"0": "35", "L": "3", "R": "5"}
    }
  })");
}

// With no current state given, the document becomes the match's start document. A refused document
// fails the test but does not stop it, so a blank Received is returned instead of reading a value
// that is not there.
Received receive(const json& doc, const MatchState& current = {}) {
  auto got = Dominoes_recv(current, doc);
  EXPECT_TRUE(got.ok()) << got.error();
  return got.ok() ? got.value() : Received{};
}

TEST(DominoesInit, FreshDealDocument) {
  Xoshiro256 random(9);
  auto text = Dominoes_vsCPU_init(Rules::AllFives, "you", {true, false, false}, random);
  ASSERT_TRUE(text.ok());
  const json doc = json::parse(text.value());
  EXPECT_EQ(doc["order"], json::parse(R"(["you","CPU_1"])"));
  EXPECT_EQ(doc["matchInitData"], json::parse(R"({"rules":2})"));
  EXPECT_EQ(doc["data"]["you"]["hand"].size(), 7u);
  EXPECT_EQ(doc["data"]["CPU_1"]["points"], 0);
  // A fresh deal is marked by leaving the key out, not by an empty record; the reader takes the
  // missing key as an empty board, which is what makes newDeal true below.
  EXPECT_FALSE(doc["data"].contains("match"));
  EXPECT_FALSE(doc["data"].contains("lastMove"));
  EXPECT_FALSE(Dominoes_checkDocument(doc));
  EXPECT_TRUE(receive(doc).newDeal);
}

TEST(DominoesRecv, ReadsTheDocumentAndGivesTheTurn) {
  const Received got = receive(midGame());
  EXPECT_EQ(got.state.rules, Rules::Draw);
  EXPECT_TRUE(got.state.boneyard);
  EXPECT_FALSE(got.state.spinner4);
  EXPECT_EQ(got.state.playerTurnId(), "you");
  EXPECT_EQ(texts(got.state.seats[1].hand), (Texts{"11", "12", "13", "14", "15", "16"}));
  EXPECT_FALSE(got.newDeal);
  EXPECT_FALSE(got.lastMove);
  // The second value is the seat whose turn it is, here seat 0, "you".
  EXPECT_EQ(got.end, (EndCheck{HandEnd::NextTurn, 0}));
}

TEST(DominoesRecv, MissingHandAndMatchReadAsEmpty) {
  json doc = midGame();
  doc["data"].erase("match");
  doc["data"]["CPU_1"].erase("hand");
  // The six tiles taken from CPU_1 move into this hand together with 22, so 7 + 6 + 1 makes 14
  // tiles and none is held twice.
  doc["data"]["you"]["hand"] = json::parse(R"(["55","01","02","03","04","06","00","11","12","13","14","15","16","22"])");
  const Received got = receive(doc);
  EXPECT_TRUE(got.state.match.empty());
  EXPECT_TRUE(got.newDeal);
  EXPECT_TRUE(got.state.seats[1].hand.empty());
  // An empty hand ends the hand at once.
  EXPECT_EQ(got.end, (EndCheck{HandEnd::MatchWon, 1}));
}

TEST(DominoesMove, BuildsTheNextDocumentWithLastMove) {
  const MatchState state = receive(midGame()).state;
  auto next = Dominoes_Move(state, "55", "you", "R");
  ASSERT_TRUE(next.ok()) << next.error();
  const json& doc = next->document;
  // The document carries the first double as played; the receiver re-roots it.
  EXPECT_EQ(doc["data"]["match"], json::parse(R"({"0":"35","L":"3","R":"55"})"));
  EXPECT_EQ(doc["playerTurn"], "CPU_1");
  EXPECT_EQ(doc["data"]["you"]["hand"], json::parse(R"(["01","02","03","04","06","00"])"));
  EXPECT_EQ(doc["data"]["lastMove"], json::parse(R"({"player_uid":"you","dominoe":"55","draw":0,"points":0})"));
  // Keys the move does not touch are carried over from the start document.
  EXPECT_EQ(doc["timestamp"], 1700000000000);
  EXPECT_FALSE(Dominoes_checkDocument(doc));

  const Received got = receive(doc, state);
  // Re-rooting makes 55 the centre. The old origin 35 now lies on L, read outwards from the
  // spinner as 5 then 3, hence "53"; the other three lines hold only the spinner's own pip and no
  // tile yet.
  EXPECT_EQ(Board_toText(got.state.match), Board_toText(test::board(R"({"0":"35","L":"53","R":"5","U":"5","D":"5","S":"55"})")));
  EXPECT_EQ(got.lastMove, (LastMove{"you", test::tile("55"), 0, 0}));
  // The second document does not replace the first: the state passed as current already has a
  // start document, and that one is kept.
  EXPECT_EQ(got.state.startDocument, state.startDocument);
  EXPECT_EQ(got.end, (EndCheck{HandEnd::NextTurn, 1}));
}

TEST(DominoesMove, PassRecordsTheTilesDrawnBeforeIt) {
  MatchState state = receive(midGame()).state;
  // midGame gives the turn to seat 0, and a pass from a seat that does not hold the turn is
  // refused.
  state.playerTurn = 1;
  ASSERT_TRUE(Dominoes_draw(state, 1, test::tile("22")));
  ASSERT_TRUE(Dominoes_draw(state, 1, test::tile("24")));
  auto next = Dominoes_Move(state, "", "CPU_1", "");
  ASSERT_TRUE(next.ok()) << next.error();
  EXPECT_EQ(next->document["data"]["lastMove"], json::parse(R"({"player_uid":"CPU_1","dominoe":"","draw":2,"points":0})"));
  // The 6 tiles dealt plus the 2 drawn; the pass itself takes none away.
  EXPECT_EQ(next->document["data"]["CPU_1"]["hand"].size(), 8u);
  EXPECT_EQ(next->document["playerTurn"], "you");
  const Received got = receive(next->document, state);
  EXPECT_EQ(got.state.boneyardDraw, 0);
}

TEST(DominoesMove, RefusesWhatTheRulesDoNotAllow) {
  const MatchState state = receive(midGame()).state;
  // Each move has one thing wrong. Three fail while the texts are read: the unknown player
  // "nobody", the key "X" and the tile "5". Three are read and then refused by the rules: 13 fits
  // L but is out of turn, 05 fits R but is not in the hand, and 01 is in the hand but does not
  // show the 3 of L.
  for (auto [tile, uid, key] : {std::tuple{"13", "CPU_1", "L"}, std::tuple{"55", "nobody", "R"}, std::tuple{"05", "you", "R"},
                                std::tuple{"01", "you", "L"}, std::tuple{"55", "you", "X"}, std::tuple{"5", "you", "R"}}) {
    EXPECT_FALSE(Dominoes_Move(state, tile, uid, key).ok()) << tile << " " << uid << " " << key;
  }
}

TEST(DominoesReadMove, TextsBecomeTheMoveValue) {
  const MatchState state = receive(midGame()).state;
  MatchState opening = state;
  opening.match = Board{};
  const struct {
    // Held by reference, so state and opening must outlive the table.
    const MatchState& on;
    const char *tile, *uid, *key;
    Move move;
  } cases[] = {
      {state, "55", "you", "R", Move::play(0, test::tile("55"), LineKey::R)},
      {state, "", "CPU_1", "", Move::pass(1)},
      // Read as texts only: a move out of turn is still a move, refused later.
      {state, "13", "CPU_1", "L", Move::play(1, test::tile("13"), LineKey::L)},
      // On the empty board the key is not read.
      {opening, "01", "you", "", Move::play(0, test::tile("01"), LineKey::L)},
  };
  for (const auto& c : cases) {
    auto move = Dominoes_readMove(c.on, c.tile, c.uid, c.key);
    ASSERT_TRUE(move.ok()) << c.tile << " " << c.uid << ": " << move.error();
    EXPECT_EQ(move.value(), c.move) << c.tile << " " << c.uid << " " << c.key;
  }
  // An empty key is fine for a pass, which returns before the key is read, but not for a tile
  // played on a board that already has one.
  EXPECT_FALSE(Dominoes_readMove(state, "55", "you", "").ok());
}

TEST(DominoesGetGame, OverwritesOnlyTheChangingKeys) {
  MatchState state = receive(midGame()).state;
  state.seats[0].points = 15;
  const json doc = Dominoe_getGame(state);
  EXPECT_EQ(doc["data"]["you"]["points"], 15);
  EXPECT_EQ(doc["order"], midGame()["order"]);
  EXPECT_EQ(doc["timestamp"], midGame()["timestamp"]);
}

TEST(DominoesFivesNewRound, DocumentOfTheNextRound) {
  json doc = midGame();
  // Rules value 2 is All Fives, the same number the fresh deal test expects for it.
  doc["matchInitData"]["rules"] = 2;
  MatchState state = receive(doc).state;
  state.seats[1].points = 35;
  Xoshiro256 random(4);
  const json round = Dominoes_Fives_newRound(state, 1, random);
  EXPECT_FALSE(Dominoes_checkDocument(round));
  EXPECT_EQ(round["playerTurn"], "CPU_1");
  // Scores outlive the round: the 35 points set above go into the new document, while the board
  // record is dropped.
  EXPECT_EQ(round["data"]["CPU_1"]["points"], 35);
  EXPECT_FALSE(round["data"].contains("match"));
  const Received got = receive(round, state);
  EXPECT_TRUE(got.newDeal);
  EXPECT_EQ(got.end, (EndCheck{HandEnd::NextTurn, 1}));
}

}  // namespace
}  // namespace qv::rules
