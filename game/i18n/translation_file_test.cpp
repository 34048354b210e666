#include "game/i18n/translation_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace qv::game {
namespace {

TEST(TranslationFile, CommentLinesGoAndTheRestJoinWithoutASeparator) {
  struct Case {
    const char* name;
    const char* file;
    const char* joined;
  };
  const std::vector<Case> cases = {
      {"plain", "{\n\"a\": \"x\"\n}\n", "{\"a\": \"x\"}"},
      {"comment lines", "// the texts\n{\n  \"a\": \"x\", // trailing note\n  \"b\": \"y\"\n}",
       "{  \"b\": \"y\"}"},
      {"text over two lines", "{\n\"a\": \"two\n words\"\n}", "{\"a\": \"two words\"}"},
      {"broken without space", "{\n\"a\": \"fire\nfly\"\n}", "{\"a\": \"firefly\"}"},
      {"stops after the closing line", "{\n\"a\": \"x\"\n}\ngarbage\n", "{\"a\": \"x\"}"},
      {"an indented brace does not stop", "{\n\"a\": {\n  }\n}\n", "{\"a\": {  }}"},
      {"carriage returns", "{\r\n\"a\": \"x\"\r\n}\r\n", "{\"a\": \"x\"}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translator_joinLines(c.file), c.joined) << c.name;
}

TEST(TranslationFile, DecodesTheJoinedObject) {
  auto map = Translator_parse("// header\n{\n\"idioms\": \"Lang\n uage\",\n\"n\": 3,\n\"you\": \"You\"\n}\n");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->at("idioms"), "Lang uage");
  EXPECT_EQ(map->at("you"), "You");
  EXPECT_EQ(map->count("n"), 0u);
  EXPECT_FALSE(Translator_parse("[\"a\"]"));
  // A text on a line with "//" goes with the whole line.
  auto emptied = Translator_parse("{\n\"a\": \"x\" // the only line\n}");
  ASSERT_TRUE(emptied);
  EXPECT_TRUE(emptied->empty());
  EXPECT_FALSE(Translator_parse(""));
}

// Every key the program looks up, in the three files it ships.
TEST(TranslationFile, EveryKeyTheProgramAsksForIsPresentAndFilledInEveryLanguage) {
  const std::set<std::string> keys = {
      "age_text", "ask_age", "others_cant_see", "years_old", "Anonymous", "CPU_green",
      "CPU_pink", "CPU_yellow", "objetive_drawBlock", "objetive_fives", "you",
      "daily_reward_day", "daily_reward_reward", "gameplay_block", "gameplay_draw",
      "gameplay_fives", "Resume_description", "Resume_title", "idioms",
      "leaderboard_period_month", "leaderboard_period_week", "leaderboard_period_year",
      "need_update_async", "need_update_text", "need_update_title", "notification_day_1",
      "notification_day_2", "notification_day_3", "notification_day_4", "notification_day_5",
      "notification_day_10", "online_game_turnTime", "online_config_players",
      "online_config_private", "online_config_private_description", "online_config_public",
      "online_config_public_description", "online_config_rules", "players_max",
      "request_code", "online_status_adminWaiting", "online_status_waitingAdminConfirmation",
      "online_status_waitingConfirmations", "online_status_waitingPlayers", "online_beVisible",
      "online_playerFoundYou",
      // The score sheets and the winner pop-up.
      "sheet_round_title", "sheet_blocked_title", "winner_you_won", "winner_you_lost", "winner_final_points",
      "winner_pips_left",
      // Leaving a match by key, and the stage list's progress and locked-stage hint.
      "leave_match_title", "leave_match_text", "vscpu_stages_won", "vscpu_stage_locked",
      // The main menu's row labels.
      "menu_credits", "menu_social",
      // The profile section's age and contact pop-ups.
      "Your Age?", "Email Contact",
      // The points client's delivery, ranking and day-check errors.
      "points_error_title", "points_error_text", "leaderboard_error_text", "daily_error_title",
      "daily_error_text",
      // The lobby's word under a portrait the admin leaves out.
      "online_excluded",
      // The Online screen: the create pop-up's lines and errors, the list's captions, the code box.
      "Error", "Try Create Match Again", "Not Ready, Wait a moment", "online_config_draw_line",
      "online_config_block_line", "online_config_fives_line", "online_public_rooms", "online_results_of",
      "online_no_rooms", "online_no_match", "online_code_hint",
      // The leaderboard's location button in its local state.
      "Worldwide",
      // The online table's ends, and the main menu's offer to go back to an online game.
      "The game has ended", "You Won", "All Players Left", "online_game_return_title",
      "online_game_return_text",
      // The hand review and the match history.
      "review_button", "review_title", "review_hand", "review_deal", "review_plays", "review_passes",
      "review_draws", "review_points", "history_title", "history_empty", "history_all", "history_won",
      "history_lost", "history_stage", "history_room", "history_export", "history_exported", "history_export_failed",
      "rules_draw",
      "rules_block", "rules_fives"};
  ASSERT_EQ(keys.size(), 104u);
  for (const char* code : {"en", "es", "ru"}) {
    const std::string path = std::string("translations/") + code + ".json";
    auto text = embeddedTranslation(path);
    ASSERT_TRUE(text) << path;
    auto map = Translator_parse(*text);
    ASSERT_TRUE(map) << path;
    for (const std::string& key : keys) {
      auto found = map->find(key);
      ASSERT_NE(found, map->end()) << path << " lacks " << key;
      EXPECT_FALSE(found->second.empty()) << path << " " << key;
    }
    EXPECT_EQ(map->size(), keys.size()) << path << " has keys the program never asks for";
  }
  EXPECT_FALSE(embeddedTranslation("translations/fr.json"));
}

TEST(TranslationFile, TheThreeLanguagesDiffer) {
  auto en = Translator_parse(*embeddedTranslation("translations/en.json"));
  auto es = Translator_parse(*embeddedTranslation("translations/es.json"));
  auto ru = Translator_parse(*embeddedTranslation("translations/ru.json"));
  EXPECT_NE(en->at("idioms"), es->at("idioms"));
  EXPECT_NE(es->at("idioms"), ru->at("idioms"));
}

}  // namespace
}  // namespace qv::game
