// The unfinished match: saved after every move, offered again from the main menu, resumed with its
// last move shown, and refused without harm when its file does not hold.

#include <gtest/gtest.h>

#include <memory>

#include "engine/io/protected_file.h"
#include "engine/testing/scratch_folder.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/table/game_vizual_one.h"
#include "game/vscpu/menu_vscpu.h"
#include "game/vscpu/popup_last_match.h"
#include "game/vscpu/stage_save.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

// Block, two seats: the local seat opens with "66"; the CPU answers with "46".
rules::MatchState blockDeal() {
  // "46" is the one tile with a 6 in the CPU's hand, so its answer to "66" is forced and the tests
  // can wait for it by name.
  return cpuMatch(rules::Rules::Block, "{}",
                  {handOf({"66", "56", "13", "14", "15", "16", "04"}), handOf({"55", "45", "02", "03", "12", "23", "46"})});
}

// Stands for one player's device: the clients a test starts share one folder, so a match left by
// the first is found by the next. Tests that reopen a match destroy the first client before
// starting the second, so what comes back can only have come through the file.
class SavedMatch : public ::testing::Test {
 protected:
  std::unique_ptr<ClientGame> start() { return std::make_unique<ClientGame>(folder.path().string()); }

  // The local seat plays "66" on stage 7; returns the document that move built.
  nlohmann::json playOneMove(ClientGame& client) {
    client.openMatch(blockDeal(), 7);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(client.stepUntil([&] { return client.anyLit(); }));
    client.dragTileOnto("66", 360, 640);
    // Returned by value, so the CPU's later answer does not change the caller's copy.
    return client.controller()->document;
  }

  // From the main menu, the button for play against the CPU, then the answer to the offer.
  void answerTheOffer(ClientGame& client, bool resume) {
    client.open(screens::kMainMenu);
    const Menu_vsCPU* button = client.find<Menu_vsCPU>();
    ASSERT_NE(button, nullptr);
    client.tapRoom(button->x, button->y);
    // The answer buttons are placed relative to the pop-up, so its position is read after it has
    // come to rest.
    ASSERT_TRUE(client.untilCentred<Popup_lastMatch>());
    const Popup_lastMatch* offer = client.find<Popup_lastMatch>();
    // Resume lies 90 to the right of the pop-up's centre and decline 90 to the left, in GUI
    // coordinates; the menu button above is tapped in room coordinates.
    client.tapGui(offer->x + (resume ? 90 : -90), offer->button_y);
    ASSERT_TRUE(client.stepUntil([&] { return !client.exists<Popup_lastMatch>(); }));
  }

  ScratchFolder folder;
};

TEST_F(SavedMatch, EveryMoveOverwritesItWithTheStageAndTheRules) {
  auto client = start();
  const nlohmann::json afterMove = playOneMove(*client);
  auto saved = Dominoes_stage_read();
  ASSERT_TRUE(saved.has_value());
  // Checked before any further step, so the file must already hold the local move when the drag
  // returns.
  EXPECT_EQ(nlohmann::json::parse(saved->game), afterMove);
  EXPECT_EQ(saved->level, 7);
  EXPECT_EQ(saved->rules, 1);
  ASSERT_TRUE(client->stepUntil([&] { return client->boardTile("46") != nullptr; }, 200));
  // The file is read afresh: the CPU's move has to be saved as well, not just the player's.
  EXPECT_EQ(nlohmann::json::parse(Dominoes_stage_read()->game), client->controller()->document);
}

TEST_F(SavedMatch, ResumedFromTheMainMenuWithItsLastMoveShown) {
  // Declared outside the block so that it outlives the first client, which ends with the block.
  nlohmann::json left;
  {
    auto client = start();
    playOneMove(*client);
    ASSERT_TRUE(client->stepUntil([&] { return client->boardTile("46") != nullptr; }, 200));
    left = client->controller()->document;
  }
  auto client = start();
  answerTheOffer(*client, true);
  ASSERT_EQ(client->screen(), screens::kVsCpuGame);
  EXPECT_EQ(client->controller()->document, left);
  EXPECT_EQ(vsCPU_globals().level, 7);
  EXPECT_EQ(vsCPU_globals().vsCPU_rules, 1);
  EXPECT_FALSE(Dominoes_stage_exists()) << "loading removes the file until the next move saves it";
  const Dominoe_game* played = client->boardTile("46");
  ASSERT_NE(played, nullptr);
  EXPECT_TRUE(played->toScale) << "the last tile played comes in big and shrinks into place";
  EXPECT_TRUE(client->exists<Game_oneMinus>()) << "the CPU's seat shows the tile it played";
  // The match must go on, not just be shown: the chain now ends in 6 and 4, which "56", "16", "14"
  // and "04" can follow.
  EXPECT_TRUE(client->stepUntil([&] { return client->anyLit(); }));
}

TEST_F(SavedMatch, DecliningDeletesItAndOpensTheRuleChoice) {
  { playOneMove(*start()); }
  auto client = start();
  answerTheOffer(*client, false);
  ASSERT_TRUE(client->stepUntil([&] { return client->screen() == screens::kChooseRules; }));
  EXPECT_FALSE(Dominoes_stage_exists());
}

TEST_F(SavedMatch, TheEndOfTheMatchDeletesIt) {
  auto client = start();
  // Both ends of this chain are 0, so "01" fits and "14" does not. The local seat keeps "14" after
  // its move, so the match is still running when the file is first checked.
  client->openMatch(cpuMatch(rules::Rules::Draw, R"({"0":"12","L":"1350","R":"234560"})",
                             {handOf({"01", "14"}), handOf({"15", "16", "24"})}));
  ASSERT_TRUE(client->stepUntil([&] { return client->anyLit(); }));
  client->dragTileOnto("01", client->boardTile("06")->x, client->boardTile("06")->y);
  EXPECT_TRUE(Dominoes_stage_exists());
  // From here no more input is scripted; the rest of the match plays itself to the winner pop-up.
  client->autoplay();
  ASSERT_TRUE(client->stepUntil([&] { return client->exists<Popup_Dominoes_winner>(); }, 2000));
  EXPECT_FALSE(Dominoes_stage_exists());
}

// One way to spoil the file. The writer is a plain function pointer, so the lambdas in the table
// cannot capture and get all they need from the game passed in.
struct DamageCase {
  const char* name;
  // Writes the damaged file.
  void (*write)(Game& game);
};

// Protects the map with the game's own key, so a file written here opens normally and can be
// refused for its contents alone.
void saveMap(Game& game, const KeyValueMap& map) {
  ASSERT_TRUE(saveProtected(game.files(), kStageSaveFile, map, game.setting("file_key")));
}

// A save that loads, as the last test of this file proves. The damage cases start from it and
// change one entry, so a refusal can be traced to that entry.
KeyValueMap goodSave() {
  KeyValueMap map;
  map.set("game", rules::Json_text(rules::Dominoe_getGame(blockDeal())));
  map.set("level", 3);
  map.set("rules", 1);
  return map;
}

// The first two rows write raw text past the protection; the others are properly protected and
// wrong inside.
const DamageCase kDamages[] = {
    {"garbage", [](Game& g) { ASSERT_TRUE(g.files().writeText(kStageSaveFile, "\x01\x02 not a map")); }},
    {"edited", [](Game& g) { ASSERT_TRUE(g.files().writeText(kStageSaveFile, R"({"game":"{}","level":3,"rules":1})")); }},
    {"twice_dealt_tile",
     [](Game& g) {
       KeyValueMap map = goodSave();
       std::string text = map.text("game");
       // Puts "66" in both hands. If "55" were not in the text, find would give npos and replace
       // would throw, so the case cannot pass unchanged.
       text.replace(text.find("\"55\""), 4, "\"66\"");
       map.set("game", text);
       saveMap(g, map);
     }},
    {"not_json",
     [](Game& g) {
       KeyValueMap map = goodSave();
       map.set("game", "{\"order\": [");
       saveMap(g, map);
     }},
    {"no_document",
     [](Game& g) {
       KeyValueMap map = goodSave();
       map.erase("game");
       saveMap(g, map);
     }},
    {"stage_off_the_ladder",
     [](Game& g) {
       KeyValueMap map = goodSave();
       // The ladder has 24 stages.
       map.set("level", 31);
       saveMap(g, map);
     }},
    {"unknown_rules",
     [](Game& g) {
       KeyValueMap map = goodSave();
       map.set("rules", 7);
       saveMap(g, map);
     }},
    {"rules_of_another_ladder",
     [](Game& g) {
       KeyValueMap map = goodSave();
       // 2 is a ladder that exists, but the document inside was dealt under Block, which is 1.
       map.set("rules", 2);
       saveMap(g, map);
     }},
    {"no_seat_for_the_player",
     [](Game& g) {
       KeyValueMap map = goodSave();
       std::string text = map.text("game");
       // Each search starts again from the front, so the loop ends because the new id does not
       // contain the old one.
       for (auto at = text.find(kVsCpuLocalId); at != std::string::npos; at = text.find(kVsCpuLocalId))
         text.replace(at, std::string(kVsCpuLocalId).size(), "CPU_3");
       map.set("game", text);
       saveMap(g, map);
     }},
};

class DamagedSave : public SavedMatch, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSave, IsDeletedAndThePlayerLandsOnTheRuleChoice) {
  auto client = start();
  GetParam().write(client->game());
  // Existence alone brings up the offer, even for garbage; the damage comes to light when the
  // player accepts.
  ASSERT_TRUE(Dominoes_stage_exists());
  answerTheOffer(*client, true);
  ASSERT_TRUE(client->stepUntil([&] { return client->screen() == screens::kChooseRules; }));
  EXPECT_FALSE(Dominoes_stage_exists());
  // No half-opened match may stay behind after the refusal.
  EXPECT_FALSE(client->exists<Dominoes_controller>());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSave, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

// The counterpart of the damage cases: without it they would also pass if each save were refused.
TEST_F(SavedMatch, AGoodSaveIsAcceptedByTheSameRoute) {
  auto client = start();
  saveMap(client->game(), goodSave());
  answerTheOffer(*client, true);
  EXPECT_EQ(client->screen(), screens::kVsCpuGame);
  EXPECT_EQ(vsCPU_globals().level, 3);
}

}  // namespace
}  // namespace qv::game::testing
