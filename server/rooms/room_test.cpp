/*
 * Checks that a room survives its stored form, that damaged stored forms are refused, and that the
 * room table copes with a bad row and with a change from another instance. sampleRoom gives the
 * tests their starting room; toStored and fromStored carry it to JSON and back. The two table
 * tests use a SQLite file in a temporary directory of their own and read the outcome from the
 * table in memory and, for loading, from the log.
 */
#include "server/rooms/room.h"

#include "server/core/random.h"
#include "server/rooms/room_delta.h"
#include "server/rooms/room_table.h"
#include "server/sqlite/sqlite.h"
#include "server/store/durable_writer.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

namespace qv::server {
namespace {

// Later tests lean on these values: u1 is the admin and the only one confirmed, which leaves u2 as
// the missing confirmation, and there are viewers, so that /viewers/0 exists to be damaged.
Room sampleRoom(RoomStatus status) {
  Room r;
  r.id = "AB12C";
  r.name = "table";
  r.admin = "u1";
  r.status = status;
  r.touch("u1", 1000);
  r.touch("u2", 2000);
  r.confirmed = {{"u1", 1}};
  r.gameUrl = "http://h/db/games";
  r.createdMs = 500;
  return r;
}

TEST(RoomStatus, EveryStatusKeepsItsTextBothWays) {
  const struct {
    RoomStatus status;
    const char* text;
  } cases[] = {{RoomStatus::Waiting, "waiting"},
               {RoomStatus::Confirmations, "confirmations"},
               {RoomStatus::AdminConfirmation, "admin_confirmation"},
               {RoomStatus::Playing, "playing"}};
  for (const auto& c : cases) {
    EXPECT_EQ(roomStatusText(c.status), c.text);
    EXPECT_EQ(roomStatusNamed(c.text), c.status) << c.text;
    const Room room = sampleRoom(c.status);
    EXPECT_EQ(room.record()["status"], c.text) << "clients read the status as text";
    const Result<Room> back = Room::fromStored(room.toStored());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->status, c.status) << c.text;
  }
  // The lookup is exact, with no case folding and no trimming: "Waiting" and "playing " with its
  // trailing space name no status.
  for (const char* unknown : {"", "Waiting", "finished", "playing "}) {
    EXPECT_FALSE(roomStatusNamed(unknown)) << '"' << unknown << '"';
  }
}

TEST(StoredRoom, ComesBackWhole) {
  const Room room = sampleRoom(RoomStatus::Confirmations);
  const Result<Room> back = Room::fromStored(room.toStored());
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->toStored(), room.toStored());
}

TEST(StoredRoom, AnUnknownStatusIsRefused) {
  Json stored = sampleRoom(RoomStatus::Waiting).toStored();
  stored["status"] = "finished";
  const Result<Room> back = Room::fromStored(stored);
  ASSERT_FALSE(back);
  EXPECT_NE(back.error().find("unknown status \"finished\""), std::string::npos) << back.error();
}

TEST(StoredRoom, DamagedFieldsAreRefusedNotThrown) {
  const Json good = sampleRoom(RoomStatus::Playing).toStored();
  const struct {
    const char* what;
    const char* pointer;  // the field changed
    Json value;           // null: removed
  } cases[] = {
      {"no admin", "/admin", nullptr},
      {"status not a text", "/status", 3},
      {"private not a flag", "/private", "yes"},
      {"created not a whole number", "/created", 1.5},
      {"viewers not a list", "/viewers", Json::object()},
      {"a viewer not an object", "/viewers/0", "u1"},
      {"a viewer without its poll time", "/viewers/0/poll", nullptr},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so a refusal can only come from that one field.
    Json stored = good;
    const Json::json_pointer at(c.pointer);
    // A null in the table means the key goes away altogether: /viewers/0/poll erases poll from the
    // object at /viewers/0. Storing a null there would test a wrong type instead of a missing
    // field.
    if (c.value.is_null()) {
      stored[at.parent_pointer()].erase(at.back());
    } else {
      stored[at] = c.value;
    }
    EXPECT_FALSE(Room::fromStored(stored)) << c.what;
  }
  EXPECT_FALSE(Room::fromStored(Json::array())) << "not an object";
}

// The table reads its rows back at start-up: a row it cannot read is left out with a log line,
// and the rooms around it still load.
TEST(RoomTable, LoadLeavesOutARoomWithAnUnknownStatus) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("qv-room-table-" + std::to_string(randomNumber().value() % 1000000000));
  std::filesystem::create_directories(dir);
  {
    // The inner block destroys the table, the writer and the database before remove_all runs,
    // since some systems refuse to delete a file that is still open.
    auto db = Sqlite::open(dir / "rooms.sqlite");
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(RoomTable::createSchema(**db).ok());
    Room good = sampleRoom(RoomStatus::Playing);
    Json unknown = sampleRoom(RoomStatus::Waiting).toStored();
    unknown["id"] = "ZZ999";
    unknown["status"] = "paused";
    for (const auto& [id, state] : {std::pair{good.id, toText(good.toStored())},
                                    std::pair{std::string("ZZ999"), toText(unknown)}}) {
      // The rows go in by plain SQL because save takes a Room, whose status is an enum value and
      // has no "paused".
      ASSERT_TRUE((*db)->prepare("INSERT INTO room (id, state) VALUES (?1, ?2)")
                      .bind(1, id)
                      .bind(2, state)
                      .run()
                      .ok());
    }

    boost::asio::io_context io;
    DurableWriter writer(**db, io.get_executor(), [](const std::string&) {});
    RoomTable table(writer);
    ::testing::internal::CaptureStderr();
    const Status loaded = table.load(**db);
    // The capture ends before the first ASSERT below, which could otherwise leave the test with
    // stderr still redirected.
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_NE(table.find(good.id), nullptr);
    EXPECT_EQ(table.find(good.id)->status, RoomStatus::Playing);
    EXPECT_EQ(table.find("ZZ999"), nullptr);
    EXPECT_NE(log.find("ZZ999"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown status \"paused\""), std::string::npos) << log;
  }
  std::filesystem::remove_all(dir);
}

// Another instance's change of a room arrives while this instance's own later change of it is
// not yet read back: both stay, the other's confirmation and this one's poll time.
TEST(RoomTable, AnotherInstancesChangeIsKeptUnderThisOnesLaterChange) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("qv-room-remote-" + std::to_string(randomNumber().value() % 1000000000));
  std::filesystem::create_directories(dir);
  {
    auto db = Sqlite::open(dir / "rooms.sqlite");
    ASSERT_TRUE(db) << db.error();
    boost::asio::io_context io;
    DurableWriter writer(**db, io.get_executor(), [](const std::string&) {});
    RoomTable table(writer);
    const Room base = sampleRoom(RoomStatus::Confirmations);
    // A delta measured from null carries the whole room, which is how the table gets to know it
    // here without loading a row.
    table.applyRemote({{"id", base.id}, {"delta", roomDelta(Json(), base.toStored())}}, {});
    ASSERT_NE(table.find(base.id), nullptr);

    Room polled = base;
    polled.touch("u1", 9000);
    // The poll of u1 at 9000 exists twice: in the table's own room, and in this record, which has
    // the id and delta form of a remote change so that it can be applied again after the other
    // instance's.
    const Json mine = {{"id", base.id}, {"delta", pollTimesDelta(polled.toStored())}};
    Room confirmed = base;
    confirmed.confirmed["u2"] = 1;
    table.find(base.id)->touch("u1", 9000);
    table.applyRemote(
        {{"id", base.id}, {"delta", roomDelta(base.toStored(), confirmed.toStored())}}, {&mine});

    const Room* room = table.find(base.id);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->confirmed, (Json{{"u1", 1}, {"u2", 1}}));
    // The rooms on both sides of the delta were given the status Confirmations, so this one must
    // follow from the merged confirmations of u1 and u2.
    EXPECT_EQ(room->status, RoomStatus::AdminConfirmation) << "everyone but the admin confirmed";
    ASSERT_NE(room->viewer("u1"), nullptr);
    EXPECT_EQ(room->viewer("u1")->lastPollMs, 9000);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::server
