// No rules function may crash, loop or read out of bounds, whatever it is given. Run under
// -fsanitize=address,undefined (the debug preset) these tests also prove the reads stay in bounds.

#include <gtest/gtest.h>

#include "game/rules/board_json.h"
#include "game/rules/cpu.h"
#include "game/rules/deal.h"
#include "game/rules/document.h"
#include "game/rules/fives.h"
#include "game/rules/hand_end.h"
#include "game/rules/json_text.h"
#include "game/rules/move_path.h"
#include "game/rules/open_ends.h"

namespace qv::rules {
namespace {

using nlohmann::json;

// Every rule that reads a state, run on it; the results must stay inside the state.
void exerciseState(const MatchState& s, RandomSource& random) {
  // players() clamps seatCount to 0 to 4, so this loop stays inside the seat array even for counts
  // such as 99 or -3.
  for (const Seat& seat : s.players()) {
    const TileList valid = Dominoes_getValid(s, seat.hand);
    // The valid tiles must be a subset of the hand; a tile the hand lacks would leave a bit here.
    EXPECT_EQ(valid.mask() & ~seat.hand.mask(), 0u);
    // Where a result is dropped, as here, returning without a crash or a sanitizer report is the
    // whole check.
    Dominoes_getPriorityList(s, seat.hand);
    Dominoes_Fives_getPriorityList(s, seat.hand);
    Dominoes_getValid_hand_first(s, seat.hand, s.rules);
    for (Tile t : seat.hand) {
      for (LineKey k : kLineKeys) Dominoes_Fives_getPointsOfMove(s, t, k, seat.hand);
    }
  }
  // Compared as masks, so the order of the boneyard does not matter.
  EXPECT_EQ(Dominoes_getBoneyard(s, random).mask(), Dominoes_boneyardMask(s));
  const int next = Dominoes_getNextPlayerTurn(s);
  EXPECT_TRUE(next == -1 || s.isSeat(next));
  const EndCheck end = Dominoes_endCheck(s);
  EXPECT_TRUE(end.seat == -1 || s.isSeat(end.seat));
  Dominoes_Fives_getLinePoints(s);
  Dominoes_blockedGame_score(s);
  Dominoes_Fives_roundEnd_score(s);
  for (OpenEnd e : Dominoe_getEndpoints_ins(s.match, s.spinner4)) {
    OpenEnd_tile(s.match, e);
    // Tries every tile of the full set at each open end, held by a player or not.
    for (Tile t : Dominoes_list_full()) {
      Dominoe_canEndpointMatch(s.match, e, t);
      Dominoes_endpointLineKey(s.match, s.spinner4, e, t);
    }
  }
  Dominoes_reroot(s.match);
  const CpuTurn turn = Dominoes_player_cpu_turn(s, random);
  // The draw and the move change the state, so they act on a copy, in the order of a real turn; s
  // stays as given for the calls that follow.
  MatchState after = s;
  Dominoes_player_cpu_draw(after, turn);
  Dominoes_applyMove(after, turn.move);
  Dominoes_Move(s, turn.move);
  Dominoe_getGame(s);
  // playerTurn stands in as the round winner, so it may be no seat at all, such as 42 or -7.
  Dominoes_Fives_newRoundState(s, s.playerTurn, random);
}

TEST(HostileInput, TextsGivenAsDocumentsRecordsTilesAndKeys) {
  // Truncated text, wrong types under the right keys, numbers out of range, nesting beyond
  // kMaxDocumentDepth and bytes that are not UTF-8. The raw NUL case passes its length of 9, or
  // the string would end at that byte. The 5000 pips stay below kMaxDocumentBytes, so size alone
  // does not refuse them.
  const std::string texts[] = {
      "",
      " ",
      "{",
      "}",
      "\"\"",
      "0",
      "-1e999",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
      "{\"order\":null}",
      "{\"order\":[\"a\",\"b\"],\"matchInitData\":{\"rules\":1e20},\"playerTurn\":\"a\",\"data\":{}}",
      "{\"order\":[\"a\",\"b\"],\"matchInitData\":[],\"playerTurn\":[],\"data\":[]}",
      "{\"order\":[\"a\",\"b\"],\"matchInitData\":{\"rules\":0},\"playerTurn\":\"a\",\"data\":{\"a\":[],\"b\":7}}",
      "{\"0\":\"35\",\"L\":\"3\",\"R\":\"5\"}",
      "{\"0\":{},\"L\":[],\"R\":null,\"S\":true}",
      "{\"0\":\"35\",\"L\":\"3\\u0000\",\"R\":\"5\"}",
      "{\"0\":\"\xff\xfe\",\"L\":\"3\",\"R\":\"5\"}",
      std::string("{\"a\":\"\0\"}", 9),
      "{\"L\":\"" + std::string(5000, '3') + "\"}",
  };
  Xoshiro256 random(1);
  for (const std::string& text : texts) {
    const std::string_view view{text};
    Dominoes_checkDocument(view);
    Dominoes_checkRecord(view);
    Board_fromText(view);
    Tile::fromText(view);
    LineKey_fromText(view);
    Dominoe_getImageIndex(view);
    auto got = Dominoes_recv(MatchState{}, view);
    if (got.ok()) exerciseState(got->state, random);
    MatchState empty;
    // A default state has no seats, so the move must be refused whatever the three texts say.
    EXPECT_FALSE(Dominoes_Move(empty, view, view, view).ok());
  }
}

TEST(HostileInput, StatesNoDocumentCanProduce) {
  Xoshiro256 random(2);
  MatchState s;
  MatchState_setRules(s, Rules::AllFives);
  s.seatCount = 99;
  s.playerTurn = 42;
  exerciseState(s, random);
  // A negative count clamps to no seats: the loops over hands run empty while the board rules
  // still run.
  s.seatCount = -3;
  s.playerTurn = -7;
  exerciseState(s, random);
  // A board whose lines hold no pip at all, with every tile in one hand.
  s.seatCount = 2;
  s.playerTurn = 0;
  s.match.placed = true;
  s.match.spinner = Tile::fromText("55");
  // The hand receives 55 too, although the board already has it as the spinner, so one tile lies
  // in two places.
  for (Tile t : Dominoes_list_full()) s.seats[0].hand.push_back(t);
  exerciseState(s, random);
  // Lines at their capacity.
  for (Line& line : s.match.lines) {
    // push_back returns false once the line is full, which ends the loop.
    while (line.push_back(5)) {
    }
  }
  exerciseState(s, random);
  // 200 names no rule. MatchState_setRules compares only with AllFives and Block, so spinner4
  // becomes false and boneyard true.
  MatchState_setRules(s, static_cast<Rules>(200));
  exerciseState(s, random);
  // -4 seats clamp to 2 and rules number 9 takes the Block factor, so both sides come to (5 + 20)
  // * 4 = 100.
  EXPECT_EQ(Dominoes_leaderboardPoints(-4, true, true, static_cast<Rules>(9)), Dominoes_leaderboardPoints(2, true, true, Rules::Block));
}

// Random damage to real documents: every document is refused or read into a state the rules can play.
TEST(HostileInput, DamagedDocumentsAreRefusedOrPlayable) {
  // The fixed seed makes a failing round repeatable.
  Xoshiro256 random(3);
  const std::vector<std::string> ids{"A", "B", "C"};
  const json junk[] = {json(), json(-5), json(3.5), json("55"), json("x"), json::array(), json::object(), json(true),
                       json::parse(R"(["00","00"])"), json::parse(R"({"0":"66"})")};
  int accepted = 0;
  for (int round = 0; round < 1500; ++round) {
    // The remainder cycles through Draw, Block and All Fives.
    auto dealt = Dominoes_deal(static_cast<Rules>(round % 3), ids, random);
    ASSERT_TRUE(dealt.ok());
    MatchState s = dealt.value();
    // Play a few moves so that the board has lines.
    for (int m = 0; m < static_cast<int>(Random_below(random, 12)); ++m) {
      const CpuTurn turn = Dominoes_player_cpu_turn(s, random);
      Dominoes_player_cpu_draw(s, turn);
      Dominoes_applyMove(s, turn.move);
      Dominoes_settle(s);
    }
    json doc = Dominoe_getGame(s);
    // Damage one value somewhere in the document.
    json* target = &doc;
    // Goes down at most four levels, picking a random member at each. It stops early at a plain
    // value or an empty container, which has no member to pick, so the damage may hit a whole
    // section or a single value.
    for (int depth = 0; depth < 4 && (target->is_object() || target->is_array()) && !target->empty(); ++depth) {
      const auto pick = Random_below(random, static_cast<std::uint32_t>(target->size()));
      auto it = target->begin();
      std::advance(it, pick);
      // Points into doc itself, so the assignment below damages the document and not a copy.
      target = &*it;
    }
    *target = junk[Random_below(random, std::size(junk))];
    auto got = Dominoes_recv(MatchState{}, doc);
    if (!got.ok()) continue;
    ++accepted;
    exerciseState(got->state, random);
  }
  // Without this the test would pass even if every document were refused and exerciseState never
  // ran.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace qv::rules
