// The match controller on its own: the kinds and places of the seats, and the one seat that gets
// the turn from each document.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/core/game.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/vscpu/intent.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/rules/board_json.h"
#include "game/rules/deal.h"
#include "game/rules/document.h"
#include "game/rules/json_text.h"
#include "game/screens/client_screens.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_hand.h"
#include "game/ui/fonts.h"
#include "game/ui/screen_names.h"
#include "game/testing/test_game.h"

namespace qv::game {
namespace {

struct KindCase {
  const char* uid;
  bool online;
  SeatKind kind;
};

class SeatKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(SeatKinds, FollowThePlayerId) {
  EXPECT_EQ(Dominoes_seatKind(GetParam().uid, "me", GetParam().online), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Ids, SeatKinds,
                         ::testing::Values(KindCase{"CPU_1", false, SeatKind::Cpu}, KindCase{"CPU_3", true, SeatKind::Cpu},
                                           KindCase{"me", false, SeatKind::You}, KindCase{"me", true, SeatKind::OnlineYou},
                                           KindCase{"Xy7Lq", true, SeatKind::OnlineOther},
                                           KindCase{"Xy7Lq", false, SeatKind::OnlineOther}));

class Table : public ::testing::Test {
 protected:
  Table() {
    Art_registerAll(client.game());
    addVsCpuGameScreen(client.game());
  }
  // A fresh deal against `cpus` CPU seats, opened on the table screen.
  Dominoes_controller& open(int cpus, std::uint64_t seed = 3) {
    std::vector<std::string> ids{"local"};
    for (int i = 1; i <= cpus; ++i) ids.push_back("CPU_" + std::to_string(i));
    rules::Xoshiro256 random(seed);
    auto state = rules::Dominoes_deal(rules::Rules::Draw, ids, random);
    EXPECT_TRUE(state.ok());
    intent_withDocument(rules::Json_text(rules::Dominoe_getGame(state.value())));
    client.game().gotoScreen(screens::kVsCpuGame);
    client.game().step();
    return *Dominoes_controller_get();
  }
  std::vector<Dominoes_player*> seats() {
    std::vector<Dominoes_player*> out;
    client.game().world().each<Dominoes_player>([&](Dominoes_player& s) { out.push_back(&s); });
    return out;
  }
  int pendingTurns() {
    int n = 0;
    for (const Dominoes_player* s : seats()) n += s->turnPending() ? 1 : 0;
    return n;
  }
  testing::TestGame client;
};

struct PlaceCase {
  int cpus;
  double bottom;
};

class SeatPlaces : public Table, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SeatPlaces, TwoRowsOfSeatsBelowWhichTheTableBegins) {
  const Dominoes_controller& c = open(GetParam().cpus);
  EXPECT_EQ(c.bottom_playersInfo, GetParam().bottom);
  ASSERT_TRUE(c.dominoes_bbox_top_gui.has_value());
  EXPECT_EQ(*c.dominoes_bbox_top_gui, GetParam().bottom + Dominoes_controller::kAreaBelowSeats);
  const double w = client->canvas().guiWidth();
  const struct {
    double x, y;
    int dir;
  } expected[] = {{100, 100, PlayerProfile::kRight}, {w - 100, 100, PlayerProfile::kLeft},
                  {100, 280, PlayerProfile::kRight}, {w - 100, 280, PlayerProfile::kLeft}};
  const auto all = seats();
  ASSERT_EQ(all.size(), static_cast<std::size_t>(GetParam().cpus + 1));
  for (const Dominoes_player* s : all) {
    EXPECT_EQ(s->x, expected[s->turn].x) << s->uid;
    EXPECT_EQ(s->y, expected[s->turn].y) << s->uid;
    EXPECT_EQ(s->draw_dir, expected[s->turn].dir) << s->uid;
    EXPECT_EQ(s->uid, c.list_order[s->turn]);
    EXPECT_EQ(s->scale, Dominoes_player::kBaseScale);
  }
}

INSTANTIATE_TEST_SUITE_P(Seats, SeatPlaces, ::testing::Values(PlaceCase{1, 250}, PlaceCase{2, 430}, PlaceCase{3, 430}));

bool intersect(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct LongHandCase {
  int cpus;
  int tiles;
};

class LongHands : public Table, public ::testing::WithParamInterface<LongHandCase> {};

// Each seat's picture, tile count, score and sign column stay clear of one another and of every
// other seat's, inside the GUI width.
TEST_P(LongHands, KeepEverySeatClearOfTheOthers) {
  open(GetParam().cpus);
  const double w = client->canvas().guiWidth();
  rules::TileList hand;
  for (int i = 0; i < GetParam().tiles; ++i) hand.push_back(rules::Tile::fromIndex(i));
  const auto all = seats();
  std::vector<std::vector<Rect>> parts;
  for (Dominoes_player* s : all) {
    s->hand_list = hand;
    s->points = 105;
    s->rules = rules::Rules::AllFives;
    parts.push_back({s->boundingBox(), s->handCountBox(), s->pointsBox()});
    EXPECT_EQ(s->handCountText(), "\u00d7" + std::to_string(GetParam().tiles));
    for (const Rect& r : parts.back()) {
      EXPECT_GE(r.x, 0) << s->uid;
      EXPECT_LE(r.x + r.w, w) << s->uid;
    }
    EXPECT_FALSE(intersect(s->pointsBox(), s->handCountBox())) << s->uid;
    EXPECT_FALSE(intersect(s->pointsBox(), s->boundingBox())) << s->uid << ": the score stays off the picture";
    EXPECT_FALSE(intersect(s->handCountBox(), s->boundingBox())) << s->uid << ": the count stays off the picture";
    // The widest sign of the column, the fives sign, stays off the picture, the count and the score.
    const Rect column{s->signsX() - Dominoes_player::kSignHalfWidth, s->y - 35, 2 * Dominoes_player::kSignHalfWidth, 70};
    for (const Rect& r : parts.back()) EXPECT_FALSE(intersect(column, r)) << s->uid << ": a sign covers the seat";
  }
  for (std::size_t a = 0; a < parts.size(); ++a)
    for (std::size_t b = a + 1; b < parts.size(); ++b)
      for (const Rect& p : parts[a])
        for (const Rect& q : parts[b]) EXPECT_FALSE(intersect(p, q)) << all[a]->uid << " and " << all[b]->uid;
}

INSTANTIATE_TEST_SUITE_P(Seats, LongHands,
                         ::testing::Values(LongHandCase{1, 7}, LongHandCase{1, 21}, LongHandCase{2, 14},
                                           LongHandCase{3, 12}));

// The boneyard panel opens over the table area, so a line below the area stays clear of it.
TEST_F(Table, TheObjectiveLineLiesBetweenTheTableAreaAndTheHandStrip) {
  const Dominoes_controller& c = open(1);
  client.frames(60);
  const Canvas& canvas = client->canvas();
  const double half = canvas.textHeight(Trans(c.objectiveKey()), normalText(canvas)) / 2;
  ASSERT_TRUE(c.dominoes_bbox_bottom_gui.has_value());
  EXPECT_GT(c.objectiveY() - half, *c.dominoes_bbox_bottom_gui);
  int tiles = 0;
  client->world().each<Dominoe_hand>([&](Dominoe_hand& h) {
    ++tiles;
    EXPECT_LT(c.objectiveY() + half, h.boundingBox().y) << h.dominoe.text();
  });
  EXPECT_EQ(tiles, 7);
}

TEST_F(Table, EachDocumentGivesTheTurnToOneSeatOnly) {
  Dominoes_controller& c = open(3);
  EXPECT_EQ(pendingTurns(), 1);
  for (const Dominoes_player* s : seats()) EXPECT_EQ(s->itsMyTurn, s->uid == c.playerTurn());
  // A received document that repeats the same turn does not start a second one.
  ASSERT_TRUE(c.Dominoes_recv(rules::Dominoe_getGame(c.state)));
  EXPECT_EQ(pendingTurns(), 1);
  EXPECT_EQ(seats().size(), 4u) << "seats are made on the first document only";
}

TEST_F(Table, AnEndedHandGivesTheTurnToNoSeat) {
  Dominoes_controller& c = open(1);
  client.frames(Dominoes_player::kFirstTurnFrames + 1);
  // The local seat has played its last tile, "01", on "R".
  rules::MatchState ended = c.state;
  ended.match = rules::Board_fromText(R"({"0":"12","L":"1350","R":"2345601"})").value();
  ended.seats[0].hand.clear();
  ended.seats[1].hand = rules::TileList{};
  for (const char* t : {"14", "15", "16", "24"}) ended.seats[1].hand.push_back(*rules::Tile::fromText(t));
  ended.playerTurn = 1;
  ASSERT_TRUE(c.Dominoes_recv(rules::Dominoe_getGame(ended)));
  EXPECT_EQ(pendingTurns(), 0);
  EXPECT_TRUE(client->world().exists<Popup_Dominoes_winner>());
}

TEST_F(Table, ARefusedDocumentChangesNothing) {
  Dominoes_controller& c = open(2);
  const nlohmann::json before = c.document;
  EXPECT_FALSE(c.Dominoes_recv(std::string_view(R"({"order": ["local"], "data": {}})")));
  EXPECT_FALSE(c.Dominoes_recv(std::string_view("not json")));
  EXPECT_EQ(c.document, before);
  EXPECT_EQ(seats().size(), 3u);
}

// One move three ways: made here as a value, made here as texts, and arriving from another player
// as a document text. Each comes from the same start document and must leave the controller in the
// same state with the same table.
struct SameMoveCase {
  const char* name;
  rules::Rules rules;
  const char* record;
  std::vector<const char*> localHand;
  std::vector<const char*> otherHand;
  std::vector<const char*> draws;  // tiles the local player draws before the move
  const char* tile;                // "" for a pass
  const char* key;
  // After the move: the spinner's text ("" for none) and the local seat's points.
  const char* spinner;
  int points;
};

// What one controller holds once the move is applied: its state, its start document, the marks the
// layout set and every board tile as it lies.
struct Applied {
  rules::MatchState state;
  nlohmann::json startDocument;
  std::string document;
  std::string origin, spinner;
  std::vector<std::tuple<std::string, double, double, int, bool>> board;
};

enum class Path { Value, Texts, Document };

class SameMove : public ::testing::TestWithParam<SameMoveCase> {
 protected:
  static rules::TileList hand(const std::vector<const char*>& texts) {
    rules::TileList out;
    for (const char* t : texts) out.push_back(*rules::Tile::fromText(t));
    return out;
  }

  static rules::Move move() {
    const SameMoveCase& c = GetParam();
    if (!*c.tile) return rules::Move::pass(0);
    return rules::Move::play(0, *rules::Tile::fromText(c.tile), *rules::LineKey_fromText(c.key));
  }

  std::string startDocument() const {
    const SameMoveCase& c = GetParam();
    rules::MatchState state;
    rules::MatchState_setRules(state, c.rules);
    state.match = rules::Board_fromText(c.record).value();
    state.seatCount = 2;
    state.seats[0] = {"local", hand(c.localHand), 0};
    state.seats[1] = {"CPU_1", hand(c.otherHand), 0};
    state.playerTurn = 0;
    return rules::Json_text(rules::Dominoe_getGame(state));
  }

  // Opens a table on the start document and applies the move along `path`; `moveDocument` is the
  // document another player's client sent for it.
  Applied apply(Path path, const std::string& moveDocument = "") const {
    const SameMoveCase& c = GetParam();
    testing::TestGame client;
    Art_registerAll(client.game());
    addVsCpuGameScreen(client.game());
    intent_withDocument(startDocument());
    client->gotoScreen(screens::kVsCpuGame);
    client->step();
    Dominoes_controller& ctl = *Dominoes_controller_get();
    if (path == Path::Document) {
      EXPECT_TRUE(ctl.Dominoes_recv(std::string_view(moveDocument)));
    } else {
      for (const char* t : c.draws) EXPECT_TRUE(ctl.Dominoes_drawLocal(*rules::Tile::fromText(t))) << t;
      EXPECT_TRUE(path == Path::Texts ? ctl.Dominoes_Move(c.tile, "local", c.key) : ctl.Dominoes_Move(move()));
    }
    Applied out{ctl.state, *ctl.state.startDocument, rules::Json_text(ctl.document), ctl.origin_dominoe, ctl.spinner_dominoe, {}};
    client->world().each<Dominoe_game>([&](Dominoe_game& t) {
      out.board.emplace_back(t.dominoe.text(), t.x, t.y, t.angle, t.endpoint);
    });
    std::sort(out.board.begin(), out.board.end());
    return out;
  }
};

TEST_P(SameMove, LocalAndRemoteMovesLeaveTheSameState) {
  const Applied byValue = apply(Path::Value);
  ASSERT_FALSE(byValue.board.empty());
  for (const Applied& other : {apply(Path::Texts), apply(Path::Document, byValue.document)}) {
    EXPECT_TRUE(other.state.sameGame(byValue.state)) << rules::Board_toText(other.state.match) << " against "
                                                     << rules::Board_toText(byValue.state.match);
    EXPECT_EQ(other.startDocument, byValue.startDocument);
    EXPECT_EQ(other.document, byValue.document);
    EXPECT_EQ(other.origin, byValue.origin);
    EXPECT_EQ(other.spinner, byValue.spinner);
    EXPECT_EQ(other.board, byValue.board);
  }
  // The move was made, its points counted and its record re-rooted where it held a first double.
  EXPECT_EQ(byValue.state.playerTurn, 1);
  EXPECT_EQ(byValue.state.seats[0].points, GetParam().points);
  EXPECT_EQ(byValue.spinner, GetParam().spinner);
  EXPECT_TRUE(rules::Dominoes_reroot(byValue.state.match) == byValue.state.match);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SameMove,
    ::testing::Values(
        // The key is ignored on the empty board.
        SameMoveCase{"Opening", rules::Rules::Draw, "{}", {"35", "12", "00", "01", "02", "03", "04"},
                     {"11", "13", "14", "15", "16", "22", "23"}, {}, "35", "R", "", 0},
        SameMoveCase{"FirstDoubleReroots", rules::Rules::Draw, R"({"0":"35","L":"3","R":"5"})",
                     {"55", "12", "00", "01", "02", "03", "04"}, {"11", "13", "14", "15", "16", "22", "23"}, {}, "55", "R",
                     "55", 0},
        SameMoveCase{"DrawsThenPlays", rules::Rules::Draw, R"({"0":"66","L":"6","R":"6","U":"6","D":"6","S":"66"})",
                     {"00", "01", "02", "03", "04", "05", "11"}, {"13", "14", "15", "22", "23", "24", "25"}, {"12", "16"},
                     "16", "L", "66", 0},
        SameMoveCase{"DrawsThenPasses", rules::Rules::Draw, R"({"0":"66","L":"6","R":"6","U":"6","D":"6","S":"66"})",
                     {"00", "01", "02", "03", "04", "05", "11"}, {"13", "14", "15", "22", "23", "24", "25"}, {"33", "34"},
                     "", "", "66", 0},
        // 55 on "R" leaves the ends 0 and 5 + 5.
        SameMoveCase{"ScoresUnderAllFives", rules::Rules::AllFives, R"({"0":"05","L":"0","R":"5"})",
                     {"55", "12", "00", "01", "02", "03", "04"}, {"11", "13", "14", "15", "16", "22", "23"}, {}, "55", "R",
                     "55", 10}),
    [](const ::testing::TestParamInfo<SameMoveCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qv::game
