// The leaderboard pop-up against the embedded server: which rows it shows around the player, how
// a row writes its numbers, the period tabs and the location switch, its photos, and its place in
// the queue behind the points pop-up.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/gfx/png_file.h"
#include "game/art/art_kit.h"
#include "game/profile/game_init.h"
#include "game/profile/profile_section.h"
#include "game/profile/profile_section_buttons.h"
#include "game/ranking/leaderboard_add_score.h"
#include "game/ranking/leaderboard_popup_points.h"
#include "game/ranking/leaderboard_selection.h"
#include "game/ranking/place_file.h"
#include "game/profile/profile_files.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/scroll.h"
#include "tests/leaderboard_test_support.h"
#include "tests/text_log_canvas.h"

namespace qv::game::testing {
namespace {

// Half a row's height. As drawn() puts the row at the origin, the text heights in the tests below
// can be compared with it directly.
constexpr double kRowCentre = popup_scroll::kItemSize / 2;
const Colour kGreen = Colour::rgb(0, 128, 0);
const Colour kRed = Colour::rgb(255, 0, 0);

// A ranking row made here rather than by the server.
LeaderboardRow rowAt(std::int64_t place, const std::string& name, std::int64_t rating) {
  LeaderboardRow row;
  // The place doubles as the user id and the name goes into the googleId ("uidFar" for "Far"), so
  // rows need different places and names to count as different players.
  row.userId = place;
  row.googleId = "uid" + name;
  row.userName = name;
  row.userRating = rating;
  row.userPlace = place;
  return row;
}

// Alpha is left out of the comparison.
bool sameColour(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// What a row draws, its drawing position at (0, 0).
TextLogCanvas drawn(Leaderboard_holder& row) {
  // The drawing position is overwritten in the row itself and not put back here, so a test
  // interested in where the row stands in the list must read Ydraw before calling this.
  TextLogCanvas canvas;
  row.Xdraw = 0;
  row.Ydraw = 0;
  row.drawInWindow(canvas);
  return canvas;
}

void withArt(TestClient& client) {
  Game::Scope scope(*client.game);
  Art_registerAll(*client.game);
}

// Needs a leaderboard in the world, as the pointer found is followed unchecked; the tests wait for
// one to appear before they call this.
Leaderboard& boardOf(TestClient& client) { return *client.game->world().find<Leaderboard>(); }

// Presses the centre of a leaderboard button.
void press(TestClient& client, const Entity& button) { client.game->script().tap(button.x, button.y); }

TEST_F(LeaderboardTest, RowsAroundThePlayerAsSheClimbsFromAbsentToPlace37To12) {
  rivals(45, "RU", 1000, 10);  // 1000, 990, ... 560
  TestClient& ana = player("ana", "Ana", "ES");
  awaitLogin(ana);

  // Not ranked yet: the top ten only, and no place remembered.
  showRanking(ana, "WEEK", "");
  EXPECT_EQ(shownPlaces(ana), placesFrom(1, 10));
  EXPECT_FALSE(ana.game->files().exists(placeFileName("", "WEEK")));

  // 645 points: place 37, shown after the top ten and a gap, with five places either side.
  as(ana, [] { Leaderboard_addScore(645); });
  // The rivals from 1000 down to 650 are ahead of 645, which makes 36 of them and place 37.
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana) && ownRow(ana)->userPlace == 37; }));
  std::vector<std::int64_t> expected = placesFrom(1, 10);
  // A 0 in the list of shown places stands for the separator between two stretches of places.
  expected.push_back(0);
  for (std::int64_t p : placesFrom(32, 42)) expected.push_back(p);
  EXPECT_EQ(shownPlaces(ana), expected);
  EXPECT_TRUE(ana.game->files().exists(placeFileName("", "WEEK")));

  // The own row comes to the middle of the list's window.
  awaitShown(ana);
  Leaderboard_holder* own = rowOf(ana, "Ana");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->frame, Leaderboard_holder::kOwnFrame);
  const double middle = Leaderboard::kScrollHeight / 2;
  // Ydraw is the row's top edge, so half a row is added to get its centre. The row is looked up
  // again at each try while the list scrolls, and 10 px of slack is allowed.
  EXPECT_TRUE(stepUntil([&] { return std::abs(rowOf(ana, "Ana")->Ydraw + kRowCentre - middle) < 10; }))
      << "the own row's centre is at " << rowOf(ana, "Ana")->Ydraw + kRowCentre;

  // 250 more: place 12, and the top ten runs on into the places around it without a gap.
  as(ana, [] { Leaderboard_addScore(250); });
  // 645 + 250 = 895, behind the eleven rivals from 1000 to 900. Five places either side would be 7
  // to 17, which overlaps the top ten, so the list is simply 1 to 17.
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana) && ownRow(ana)->userPlace == 12; }));
  EXPECT_EQ(shownPlaces(ana), placesFrom(1, 17));
  // The change is the old place less the new one, 37 - 12 = 25, so a climb is positive.
  EXPECT_EQ(ownRow(ana)->rating_update_dif, 25);
}

TEST_F(LeaderboardTest, AFirstRowBelowPlaceOneStartsWithASeparator) {
  TestClient& ana = player("ana", "Ana", "ES");
  std::vector<LeaderboardRow> rows;
  for (std::int64_t place = 3; place <= 6; ++place) {
    rows.push_back(rowAt(place, "P" + std::to_string(place), 100 - place));
  }
  // No row belongs to "nobody", so the selection has no own row to centre on. Places 1 and 2 are
  // missing from the rows, and the leading 0 marks that gap.
  as(ana, [&] { Leaderboard_showRows(*ana.game, selectLeaderboardRows(rows, "nobody", 0), "WEEK", ""); });
  EXPECT_EQ(shownPlaces(ana), (std::vector<std::int64_t>{0, 3, 4, 5, 6}));
}

TEST_F(LeaderboardTest, PlaceChangeShowsAGainInGreenAndALossInRed) {
  rivals(10, "RU", 100, 10);  // 100 ... 10
  TestClient& ana = player("ana", "Ana", "ES");
  awaitLogin(ana);
  as(ana, [] { Leaderboard_addScore(35); });
  // Seven rivals, from 100 down to 40, are ahead of 35 points.
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana) && ownRow(ana)->userPlace == 8; }));
  stepFrames(2);
  {
    const TextLogCanvas unchanged = drawn(*rowOf(ana, "Ana"));
    ASSERT_NE(unchanged.find("8"), nullptr);
    // With no change to write under it, the place sits 13 px above the row's centre instead of the
    // 30 px it moves up to when a change is shown.
    EXPECT_DOUBLE_EQ(unchanged.find("8")->y, kRowCentre - 13) << "an unchanged place stands alone";
  }

  struct Step {
    std::int64_t rivalsAbove;  // new rivals far ahead
    std::int64_t morePoints;
    std::int64_t place;
    const char* change;
    Colour colour;
  };
  // The steps build on each other. 35 + 30 = 65 leaves four rivals ahead, so place 8 becomes 5 and
  // the row says "+3"; two new rivals at 500 then push 5 to 7, which is "-2".
  for (const Step& s : {Step{0, 30, 5, "+3", kGreen}, Step{2, 0, 7, "-2", kRed}}) {
    SCOPED_TRACE(s.change);
    for (std::int64_t i = 0; i < s.rivalsAbove; ++i) rival("Ahead " + std::to_string(i), "RU", 500);
    // New points bring a fresh ranking with them. When only the rivals have moved, the client has
    // to ask for the ranking itself to learn of it.
    if (s.morePoints > 0) {
      as(ana, [&] { Leaderboard_addScore(static_cast<int>(s.morePoints)); });
    } else {
      as(ana, [] { Leaderboard_getTopScore("WEEK", ""); });
    }
    ASSERT_TRUE(stepUntil([&] { return ownRow(ana) && ownRow(ana)->userPlace == s.place; }));
    stepFrames(2);
    const TextLogCanvas row = drawn(*rowOf(ana, "Ana"));
    const auto* place = row.find(std::to_string(s.place));
    const auto* change = row.find(s.change);
    ASSERT_NE(place, nullptr);
    ASSERT_NE(change, nullptr);
    EXPECT_DOUBLE_EQ(place->y, kRowCentre - 30);
    EXPECT_DOUBLE_EQ(change->y, kRowCentre + 20);
    EXPECT_TRUE(sameColour(change->style.colour, s.colour));
  }
}

TEST_F(LeaderboardTest, ARatingOf1000IsSplitAndOf999IsOneNumber) {
  rival("Thousand", "RU", 1000);
  rival("Almost", "RU", 999);
  TestClient& ana = player("ana", "Ana", "ES");
  awaitLogin(ana);
  showRanking(ana, "WEEK", "");
  stepFrames(2);

  Leaderboard_holder* thousand = rowOf(ana, "Thousand");
  Leaderboard_holder* almost = rowOf(ana, "Almost");
  ASSERT_TRUE(thousand && almost);
  // The lower part is kept as text because its zeros count: as a number, "000" would shrink to a
  // single 0.
  EXPECT_EQ(thousand->split_rating, (SplitRating{1, "000"}));
  EXPECT_EQ(almost->split_rating, std::nullopt);

  // The points column, right-aligned at 460 px from the row's left edge.
  constexpr double kPoints = 460;
  const TextLogCanvas split = drawn(*thousand);
  // Looked up by column as well as by text, since a "1" may also be drawn as the row's place.
  const auto* high = split.findAt(kPoints, "1");
  const auto* low = split.findAt(kPoints, "000");
  ASSERT_TRUE(high && low);
  EXPECT_DOUBLE_EQ(high->y, kRowCentre - 10);
  EXPECT_GT(low->y, high->y);
  EXPECT_LT(low->style.xscale, high->style.xscale) << "the thousands in the big font over the rest";
  // The undivided number must not be drawn along with its two parts.
  EXPECT_EQ(split.findAt(kPoints, "1000"), nullptr);

  const TextLogCanvas whole = drawn(*almost);
  ASSERT_NE(whole.findAt(kPoints, "999"), nullptr);
  EXPECT_DOUBLE_EQ(whole.findAt(kPoints, "999")->y, kRowCentre);
}

TEST_F(LeaderboardTest, LongPlacesAreDrawnSmaller) {
  TestClient& ana = player("ana", "Ana", "ES");
  as(ana, [&] {
    // The rows are handed straight to the leaderboard, so no server ranking has to reach place
    // 123456.
    Leaderboard_showRows(*ana.game, {rowAt(123456, "Far", 1), rowAt(9999, "Near", 1)}, "WEEK", "");
  });
  stepFrames(2);
  struct Case {
    const char* name;
    const char* place;
    double scale;
  };
  // Six digits are drawn at 0.6 of the size and four at full size; where between them the change
  // falls is not settled by this test.
  for (const Case& c : {Case{"Far", "123456", 0.6}, Case{"Near", "9999", 1}}) {
    const TextLogCanvas row = drawn(*rowOf(ana, c.name));
    ASSERT_NE(row.find(c.place), nullptr) << c.name;
    EXPECT_DOUBLE_EQ(row.find(c.place)->style.xscale, c.scale) << c.name;
  }
}

TEST_F(LeaderboardTest, SwitchingWeekToMonthClearsAtOnceThenFills) {
  rivals(3, "RU", 300, 100);
  TestClient& ana = player("ana", "Ana", "ES");
  withArt(ana);
  awaitLogin(ana);
  as(ana, [] { Leaderboard_addScore(50); });
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana).has_value(); }));
  awaitShown(ana);
  // Used up to the press on the tab only. After that the leaderboard is looked up afresh, so the
  // test does not depend on the same object outliving the switch.
  Leaderboard& board = boardOf(ana);
  EXPECT_EQ(board.periodKey(), "WEEK");

  press(ana, *board.tabs[1]);
  ASSERT_TRUE(stepUntil([&] { return boardOf(ana).periodKey() == "MONTH"; }));
  // Checked as soon as the period has changed and before the month's rows arrive, so rows of the
  // week can never be read under the month's tab.
  EXPECT_TRUE(boardOf(ana).rows().empty());
  EXPECT_TRUE(shownPlaces(ana).empty());
  EXPECT_FALSE(ana.game->world().exists<Leaderboard_holder>());

  // Three rivals and the player make four rows, with her 50 points behind 300, 200 and 100.
  ASSERT_TRUE(stepUntil([&] { return shownPlaces(ana).size() == 4; }));
  EXPECT_EQ(ownRow(ana)->userPlace, 4);
  EXPECT_TRUE(ana.game->files().exists(placeFileName("", "MONTH")));

  // A press on the selected tab asks for nothing.
  press(ana, *boardOf(ana).tabs[1]);
  // A second request would empty the list as the switch did above; after five frames the four rows
  // are still there.
  stepFrames(5);
  EXPECT_EQ(shownPlaces(ana).size(), 4u);
}

TEST_F(LeaderboardTest, LocalRankingShowsThePlayersCountryAndWorldwideShowsBoth) {
  rivals(2, "RU", 300, 10);
  rivals(2, "ES", 200, 10);
  TestClient& ana = player("ana", "Ana", "ES");
  withArt(ana);
  awaitLogin(ana);
  as(ana, [] { Leaderboard_addScore(50); });
  ASSERT_TRUE(stepUntil([&] { return ownRow(ana).has_value(); }));
  awaitShown(ana);

  // Gathers the country codes the rows carry in userCity. Being a set, it says which countries
  // appear and not how many rows they have.
  const auto countries = [&] {
    std::set<std::string> seen;
    ana.game->world().each<Leaderboard_holder>([&](Leaderboard_holder& row) { seen.insert(row.userCity); });
    return seen;
  };
  EXPECT_EQ(countries(), (std::set<std::string>{"ES", "RU"}));
  // Behind 300, 290, 200 and 190 she is fifth worldwide; among the two ES rivals alone she is
  // third.
  EXPECT_EQ(ownRow(ana)->userPlace, 5);

  struct Step {
    std::string location;
    std::set<std::string> countries;
    std::int64_t place;
  };
  // One button switches both ways: the first press narrows the ranking to the player's country,
  // the second opens it up again and must restore place 5.
  for (const Step& s : {Step{"ES", {"ES"}, 3}, Step{"", {"ES", "RU"}, 5}}) {
    SCOPED_TRACE("location '" + s.location + "'");
    press(ana, *boardOf(ana).locationButton);
    ASSERT_TRUE(stepUntil([&] { return Leaderboard_location(*ana.game) == s.location; }));
    EXPECT_TRUE(shownPlaces(ana).empty()) << "the old ranking goes at once";
    // The place is awaited rather than the mere presence of a row, because it tells the two
    // rankings apart.
    ASSERT_TRUE(stepUntil([&] { return ownRow(ana) && ownRow(ana)->userPlace == s.place; }));
    stepFrames(2);
    EXPECT_EQ(countries(), s.countries);
  }
}

TEST_F(LeaderboardTest, TheLeaderboardWaitsUntilThePointsPopupHasGone) {
  TestClient& ana = player("ana", "Ana", "ES");
  withArt(ana);
  awaitLogin(ana);
  // These references turn empty when their pop-up is destroyed, which is how the checks below see
  // that it has gone.
  Ref<Popup_ok> handEnd;
  Ref<Leaderboard_popup_points> points;
  {
    // The end-of-hand pop-up shows; the points pop-up made by it waits behind it and delivers.
    Game::Scope scope(*ana.game);
    // The order of creation matters: the pop-up made first is in front, and the points pop-up
    // queues behind it.
    handEnd = ana.game->create<Popup_ok>(0, 0);
    points = ana.game->create<Leaderboard_popup_points>(0, 0);
    points->points = 7;
  }
  // The leaderboard is already there while the points pop-up is still paused, so delivering the
  // points does not wait for that pop-up to be seen.
  ASSERT_TRUE(stepUntil([&] { return ana.game->world().exists<Leaderboard>(); }));
  EXPECT_TRUE(boardOf(ana).paused);
  EXPECT_TRUE(points->paused);

  // Once the end-of-hand pop-up goes, the points show first and the leaderboard keeps waiting.
  handEnd->exit_ = true;
  ASSERT_TRUE(stepUntil([&] { return !handEnd && !points->paused; }));
  // Sixty more frames show that the leaderboard goes on waiting for as long as the points are up,
  // and was not merely a frame late.
  stepFrames(60);
  EXPECT_TRUE(boardOf(ana).paused);

  points->exit_ = true;
  ASSERT_TRUE(stepUntil([&] { return !boardOf(ana).paused; }));
  EXPECT_FALSE(points) << "the leaderboard showed while the points pop-up was still there";
  // The 7 points given to the pop-up above have reached the server and come back as the player's
  // rating.
  EXPECT_EQ(ownRow(ana)->userRating, 7);
}

TEST_F(LeaderboardTest, TheStatisticsButtonOpensThisWeeksWorldwideRanking) {
  rivals(2, "RU", 300, 10);
  // This client is put together by hand, because the test needs a full profile on disk and the
  // real start-up in place of the usual ready-made player.
  TestClient& c = addClient("stats", "", json{{"score_secret", kSecret}});
  c.game->clock().set(serverNowMs());
  KeyValueMap profile;
  profile.set("nickname", std::string("Ana"));
  // Settled, so that the age question does not open over the section.
  profile.set("photo", std::string(profile_files::kFirstAvatar));
  profile.set("age", 30.0);
  profile.set("chat", 0.0);
  for (const char* key : {"notifications", "sound"}) profile.set(key, 1.0);
  // The profile, country and day files are written ahead of Game_init, so the points controller
  // made there finds them in place.
  ASSERT_TRUE(saveProtected(c.game->files(), OnlinePoints_controller::kProfileFile, profile, kFileKey));
  writeFile(c, OnlinePoints_controller::kGeoFile, "country", "ES");
  // Taken from the same server time as the clock above, so the stored day and the client's day
  // agree.
  writeNumber(c, OnlinePoints_controller::kLastDayFile, "day", dayOfYearUtc(serverNowMs()));
  {
    // The start-up wires the button and makes the points controller; this test then opens the
    // profile section itself rather than letting the start-up go on to the menu.
    Game::Scope scope(*c.game);
    Art_registerAll(*c.game);
    c.game->create<Game_init>(0, 0)->destroy();
    // A bare screen with nothing but the profile section on it, so the tap below can meet no other
    // menu button.
    c.game->addScreen({"StatisticsTest", 720, 1280, [](Game& game) { ProfileSection_place(game, 360, 500); }});
    c.game->gotoScreen("StatisticsTest");
  }
  signIn(c);
  awaitLogin(c);
  auto statistics = c.game->world().find<ProfileSection_statistics>();
  ASSERT_TRUE(statistics);
  {
    Game::Scope scope(*c.game);
    // The button's position is in room coordinates and the tap wants GUI ones. The conversions
    // take no game argument, hence the scope around them.
    c.game->script().tap(X_toGUI(statistics->x), Y_toGUI(statistics->y));
  }
  // The player has no points and so no row. Both rivals are from RU while her country is ES, so a
  // ranking of her own country would have come back empty.
  ASSERT_TRUE(stepUntil([&] { return shownPlaces(c).size() == 2; }));
  EXPECT_EQ(boardOf(c).periodKey(), "WEEK");
  EXPECT_EQ(boardOf(c).locationKey(), "");
  EXPECT_NE(rowOf(c, "Rival 1"), nullptr) << "players of another country: the worldwide ranking";
}

class LeaderboardPhotoTest : public LeaderboardTest {
 protected:
  // Answers any request with the same 8 by 8 picture. As a member of the fixture it is there
  // before the test body starts and outlasts it.
  qv::testing::TestHttpServer pictures_{[](const qv::testing::ReceivedRequest&, qv::testing::TestConnection& c) {
    c.sendReply(200, encodePng(Image(8, 8, Colour::rgb(200, 40, 40))).value_or(""),
                {{"Content-Type", "image/png"}});
  }};
};

TEST_F(LeaderboardPhotoTest, PhotosThroughThePublicRecordWithTheProfilesLimits) {
  // The four rivals cover the kinds of photo a record may hold: the name of a built-in sprite, an
  // http address, an address with another scheme, and nothing at all.
  rival("Builtin", "RU", 40, "Spr_profile_3");
  rival("Uploaded", "RU", 30, pictures_.url("/photo.png"));
  rival("Refused", "RU", 20, "ftp://127.0.0.1/photo.png");
  rival("Nothing", "RU", 10, "");

  struct Viewer {
    const char* name;
    int age;
    bool uploadShown;
  };
  // Both viewers look at the same ranking, and their age is what decides whether the uploaded
  // picture appears: shown at 30, replaced by the first avatar at 15.
  for (const Viewer v : {Viewer{"adult", 30, true}, Viewer{"minor", 15, false}}) {
    SCOPED_TRACE(v.name);
    TestClient& viewer = player(v.name, "Viewer", "ES");
    KeyValueMap profile;
    profile.set("nickname", std::string("Viewer"));
    profile.set("age", static_cast<double>(v.age));
    // Stored before the login and before any row exists, so the age is known by the time the
    // photos are chosen.
    ASSERT_TRUE(saveProtected(viewer.game->files(), OnlinePoints_controller::kProfileFile, profile, kFileKey));
    withArt(viewer);
    awaitLogin(viewer);
    showRanking(viewer, "WEEK", "");
    const Canvas& canvas = viewer.game->canvas();
    const SpriteId firstAvatar = canvas.findSprite("Spr_profile_1");
    // The built-in photo is waited for as well, since a row does not have to carry its final
    // sprite from its first frame.
    ASSERT_TRUE(stepUntil([&] { return rowOf(viewer, "Builtin")->spr_photo == canvas.findSprite("Spr_profile_3"); }));
    if (v.uploadShown) {
      ASSERT_TRUE(stepUntil([&] { return rowOf(viewer, "Uploaded")->photoFromNet(); }));
    } else {
      // That something does not happen can only be shown by giving it time: a picture on its way
      // would have a hundred frames to arrive.
      stepFrames(100);
      EXPECT_FALSE(rowOf(viewer, "Uploaded")->photoFromNet());
      EXPECT_EQ(rowOf(viewer, "Uploaded")->spr_photo, firstAvatar);
    }
    stepFrames(30);
    EXPECT_EQ(rowOf(viewer, "Refused")->spr_photo, firstAvatar);
    EXPECT_EQ(rowOf(viewer, "Nothing")->spr_photo, firstAvatar);

    // The rows go with the leaderboard, and the picture fetched for one goes with it.
    const SpriteId uploaded = rowOf(viewer, "Uploaded")->spr_photo;
    {
      Game::Scope scope(*viewer.game);
      // The rows are not gone on return from this call, so the test steps on until the world holds
      // none before it looks at the sprites.
      Leaderboard_closeAll(*viewer.game);
    }
    ASSERT_TRUE(stepUntil([&] { return !viewer.game->world().exists<Leaderboard_holder>(); }));
    if (v.uploadShown) {
      // Asked for the adult alone. The minor's row was showing the first avatar, which is shared
      // art and has to survive the leaderboard, as the next check demands for both viewers.
      EXPECT_EQ(canvas.spriteInfo(uploaded), nullptr);
    }
    EXPECT_NE(canvas.spriteInfo(firstAvatar), nullptr);
    // Removes the client before the next viewer is made; the reference must not be used past this
    // point.
    removeClient(viewer);
  }
}

}  // namespace
}  // namespace qv::game::testing
