// The points client against the embedded server (and, where the real service cannot answer so,
// a scripted score service): deliveries and what is kept of them, the day check and the daily
// reward, and the points of a won stage reaching the player's weekly ranking.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/testing/test_tcp_relay.h"
#include "game/ranking/daily_reward.h"
#include "game/ranking/leaderboard_add_score.h"
#include "game/match/match_autoplay.h"
#include "game/ui/screen_names.h"
#include "tests/match_test_support.h"
#include "tests/points_test_support.h"

namespace qv::game::testing {
namespace {

constexpr const char* kPending = OnlinePoints_controller::kPendingFile;

// Noon (UTC) of a day of a year after this one: the server's clock only moves forward.
std::int64_t noonOfDay(int yearsAhead, int dayOfYear) {
  using namespace std::chrono;
  const year next = year_month_day{floor<days>(system_clock::now())}.year() + years(yearsAhead);
  const sys_days day = sys_days{next / January / 1} + days(dayOfYear - 1);
  return duration_cast<milliseconds>((day + hours(12)).time_since_epoch()).count();
}

TEST_F(PointsTest, ADeliveryAfterAFailedOneSendsBothAndLeavesNothingWaiting) {
  qv::testing::TcpRelay relay(serverPort());
  TestClient& ana = player("ana", "Ana", "ES", {{"scores_url", relay.url()}});
  awaitLogin(ana);

  relay.cutAll();
  relay.refuseNew(true);
  as(ana, [] { Leaderboard_addScore(7); });
  ASSERT_TRUE(stepUntil([&] { return popupText(ana, tr(ana, "points_error_title")).has_value(); }));
  EXPECT_EQ(numberIn(ana, kPending, "points"), 7);

  relay.refuseNew(false);
  as(ana, [] { Leaderboard_addScore(5); });
  EXPECT_FALSE(ana.game->files().exists(kPending));
  // A delivery that went through asks for the weekly ranking, which shows the sum.
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana).has_value(); }));
  EXPECT_EQ(ownRow(ana)->userRating, 12);
  EXPECT_EQ(ownRow(ana)->userPlace, 1);
  EXPECT_FALSE(ana.game->files().exists(kPending));
}

TEST_F(PointsTest, TryLaterKeepsThePointsAndARejectionDropsThemBothWithTheError) {
  struct Case {
    int code;
    std::optional<double> waiting;
  };
  const Case cases[] = {{100, 9}, {7, std::nullopt}};
  for (const Case& c : cases) {
    ScriptedScores scores({c.code});
    TestClient& p = player("code" + std::to_string(c.code), "Pat", "ES", {{"scores_url", scores.url()}});
    awaitLogin(p);
    as(p, [] { Leaderboard_addScore(9); });
    ASSERT_TRUE(stepUntil([&] { return popupText(p, tr(p, "points_error_title")).has_value(); })) << c.code;
    EXPECT_EQ(*popupText(p, tr(p, "points_error_title")), tr(p, "points_error_text"));
    EXPECT_EQ(numberIn(p, kPending, "points"), c.waiting) << c.code;
    EXPECT_EQ(scores.delivered(), std::vector<long long>{9});
    removeClient(p);
  }
}

TEST_F(PointsTest, KeptPointsAddToPointsThatAlreadyWait) {
  ScriptedScores scores({100, 100, 1});
  TestClient& p = player("kept", "Pat", "ES", {{"scores_url", scores.url()}});
  awaitLogin(p);
  as(p, [] { Leaderboard_addScore(3); });
  as(p, [] { Leaderboard_addScore(4); });
  ASSERT_TRUE(stepUntil([&] { return scores.delivered().size() == 2 && numberIn(p, kPending, "points") == 7; }));
  as(p, [] { Leaderboard_addScore(1); });
  ASSERT_TRUE(stepUntil([&] { return scores.delivered().size() == 3; }));
  // The first two were in flight together and may arrive in either order.
  auto delivered = scores.delivered();
  std::sort(delivered.begin(), delivered.begin() + 2);
  EXPECT_EQ(delivered, (std::vector<long long>{3, 4, 8}));
  EXPECT_FALSE(p.game->files().exists(kPending));
}

TEST_F(PointsTest, AFailedLoginIsSentAgainAfterAGrowingPauseWithNothingShown) {
  ScriptedScores scores({}, 3);
  TestClient& p = player("retry", "Pat", "ES", {{"scores_url", scores.url()}});
  ASSERT_TRUE(stepUntil([&] { return scores.logins() == 1; }));
  // Frames between attempts, each at least the pause before it: 1 s, then 2 s (30 frames a second).
  for (const int pauseFrames : {30, 60}) {
    const int before = scores.logins();
    int frames = 0;
    ASSERT_TRUE(stepUntil([&] {
      ++frames;
      return scores.logins() > before;
    }));
    EXPECT_GE(frames, pauseFrames);
    EXPECT_EQ(scores.logins(), before + 1);
  }
  awaitLogin(p);
  EXPECT_EQ(controllerOf(p).userId, 5);
  EXPECT_FALSE(p.game->world().exists<Popup_ok>());
}

TEST_F(PointsTest, DayCheckOnTheServersDay) {
  struct Case {
    std::optional<int> stored;
    int today;
    bool reward;
    bool streakGoesOn;
  };
  const Case cases[] = {
      {100, 101, true, true}, {100, 103, true, false}, {365, 1, true, true}, {101, 101, false, true},
      // No day stored (first check ever): the reward opens, and only a missed day resets a streak.
      {std::nullopt, 40, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    serverClock_->set(noonOfDay(1 + n, c.today));
    const std::string name = "day" + std::to_string(n++);
    ScriptedScores scores;
    TestClient& p = player(name, "Dia", "ES", {{"scores_url", scores.url()}}, true);
    if (c.stored) writeNumber(p, OnlinePoints_controller::kLastDayFile, "day", *c.stored);
    writeNumber(p, DailyReward::kStreakFile, "count", 3);
    ASSERT_TRUE(stepUntil([&] { return numberIn(p, OnlinePoints_controller::kLastDayFile, "day") == c.today; }))
        << name;
    // The day is written after the check has opened, or not, the reward.
    stepFrames(2);
    const auto reward = p.game->world().find<DailyReward>();
    EXPECT_EQ(static_cast<bool>(reward), c.reward) << name;
    if (reward) {
      ASSERT_TRUE(stepUntil([&] { return scores.delivered().size() == 1; })) << name;
      EXPECT_EQ(reward->day, c.streakGoesOn ? 4 : 0) << name;
    } else {
      EXPECT_EQ(numberIn(p, DailyReward::kStreakFile, "count"), 3) << name;
    }
    removeClient(p);
  }
}

// A player still making the profile meets the daily reward once the first run is over, not
// over the age question.
TEST_F(PointsTest, ARewardDueDuringTheFirstRunOpensWhenItEnds) {
  ScriptedScores scores;
  TestClient& p = player("firstrun", "Dia", "ES", {{"scores_url", scores.url()}}, true);
  for (const char* name : {screens::kFirstTimeOpen, screens::kMainMenu}) {
    if (!p.game->hasScreen(name)) p.game->addScreen({name, 720, 1280, {}});
  }
  p.game->gotoScreen(screens::kFirstTimeOpen);
  ASSERT_TRUE(stepUntil([&] { return numberIn(p, OnlinePoints_controller::kLastDayFile, "day").has_value(); }));
  stepFrames(60);
  EXPECT_FALSE(p.game->world().exists<DailyReward>());
  p.game->gotoScreen(screens::kMainMenu);
  ASSERT_TRUE(stepUntil([&] { return p.game->world().exists<DailyReward>(); }));
}

TEST_F(PointsTest, DayCheckWithoutTheServersTimeShowsItsErrorAndStoresNoDay) {
  qv::testing::TcpRelay relay(serverPort());
  ScriptedScores scores;
  relay.refuseNew(true);
  TestClient& p = player("notime", "Dia", "ES", {{"scores_url", scores.url()}, {"rooms_url", relay.url() + "/functions"}}, true);
  ASSERT_TRUE(stepUntil([&] { return popupText(p, tr(p, "daily_error_title")).has_value(); }));
  EXPECT_EQ(*popupText(p, tr(p, "daily_error_title")), tr(p, "daily_error_text"));
  EXPECT_FALSE(p.game->files().exists(OnlinePoints_controller::kLastDayFile));
  EXPECT_FALSE(p.game->world().exists<DailyReward>());
}

TEST_F(PointsTest, DailyRewardFollowsTheStreakAndStaysOnTheLastRowPastTen) {
  struct Case {
    int streakDay;
    long long reward;
    int row;
  };
  const Case cases[] = {{1, 5, 0}, {5, 80, 4}, {10, 2560, 9}, {11, 2560, 9}};
  for (const Case& c : cases) {
    ScriptedScores scores;
    TestClient& p = player("streak" + std::to_string(c.streakDay), "Dia", "ES", {{"scores_url", scores.url()}}, true);
    // The streak file holds the count of the day before.
    if (c.streakDay > 1) writeNumber(p, DailyReward::kStreakFile, "count", c.streakDay - 2);
    ASSERT_TRUE(stepUntil([&] { return scores.delivered().size() == 1; })) << c.streakDay;
    EXPECT_EQ(scores.delivered().front(), c.reward) << c.streakDay;
    const auto reward = p.game->world().find<DailyReward>();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->value, c.reward);
    ASSERT_EQ(reward->list.size(), 10u);
    for (std::size_t row = 0; row < reward->list.size(); ++row) {
      EXPECT_EQ(reward->list[row]->frame, static_cast<int>(row) == c.row ? 1 : 0) << c.streakDay << " row " << row;
    }
    EXPECT_EQ(numberIn(p, DailyReward::kStreakFile, "count"), c.streakDay - 1);
    removeClient(p);
  }
}

TEST_F(PointsTest, PlaceChangeAfterTwoRankings) {
  TestClient& ana = player("ana", "Ana", "ES");
  TestClient& bob = player("bob", "Bob", "RU");
  awaitLogin(ana);
  awaitLogin(bob);
  as(ana, [] { Leaderboard_addScore(10); });
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana).has_value(); }));
  EXPECT_EQ(ownRow(ana)->userPlace, 1);
  EXPECT_EQ(ownRow(ana)->rating_update_dif, 0);
  as(bob, [] { Leaderboard_addScore(30); });
  ASSERT_TRUE(stepUntil([&] { return ownRow(bob).has_value(); }));
  EXPECT_EQ(ownRow(bob)->userPlace, 1);

  // Ana fell a place worldwide, and is first of her country.
  as(ana, [] { Leaderboard_getTopScore("WEEK", ""); });
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana) && ownRow(ana)->userPlace == 2; }));
  EXPECT_EQ(ownRow(ana)->rating_update_dif, -1);
  as(ana, [] { Leaderboard_getTopScore("WEEK", "ES"); });
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana) && ownRow(ana)->userPlace == 1; }));
  EXPECT_EQ(ownRow(ana)->rating_update_dif, 0);
  EXPECT_EQ(ana.game->world().find<Leaderboard>()->rows().size(), 1u);
}

TEST_F(PointsTest, AWonStageRaisesThePlayersWeeklyPointsOnTheServer) {
  TestClient& p = player("stage", "Winner", "ES");
  awaitLogin(p);
  {
    Game::Scope scope(*p.game);
    Art_registerAll(*p.game);
    Translator_init();
    addClientScreens(*p.game);
    p.game->create<Match_autoplay>(0, 0);
    // The local seat's only playable tile blocks the board with 12 pips left against 27.
    const auto match = cpuMatch(rules::Rules::Block, R"({"0":"56","L":"5","R":"6"})",
                                {handOf({"66", "00", "01", "02", "03", "04", "11"}),
                                 handOf({"12", "13", "14", "22", "23", "24"})});
    vsCPU_globals().level = 1;
    vsCPU_globals().vsCPU_rules = rules::Rules_number(match.rules);
    intent_withDocument(rules::Json_text(rules::Dominoe_getGame(match)));
    p.game->gotoScreen(screens::kVsCpuGame);
  }
  const int won = rules::Dominoes_leaderboardPoints(2, true, false, rules::Rules::Block);
  ASSERT_GT(won, 0);
  ASSERT_TRUE(stepUntil([&] { return ownRow(p) && ownRow(p)->userRating == won; }));
  EXPECT_EQ(ownRow(p)->userPlace, 1);
  EXPECT_EQ(ownRow(p)->userName, "Winner");
  EXPECT_FALSE(p.game->files().exists(kPending));
}

}  // namespace
}  // namespace qv::game::testing
