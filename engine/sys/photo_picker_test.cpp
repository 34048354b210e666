/*
 * Drives the picker through its scripted, dropped and chooser answers, collecting what it sends in
 * events_. Scripted, headless and dropped answers are there as soon as the call returns, so those
 * tests check at once. Chooser tests put ordinary command-line programs in zenity's place and poll
 * until the child has ended.
 */
#include "engine/sys/photo_picker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

namespace qv {
namespace {

class PhotoPickerTest : public testing::Test {
 protected:
  // The sink captures the fixture, so the picker must not outlive it. A second call replaces the
  // picker but keeps the events collected so far.
  PhotoPicker& picker(bool desktop) {
    picker_ = std::make_unique<PhotoPicker>([this](AsyncEvent e) { events_.push_back(std::move(e)); },
                                            ids_, desktop);
    return *picker_;
  }
  // Polls the chooser until it answers; the bound is a count, not a time that could pass.
  void pollUntilAnswered() {
    // 5000 rounds of 2 ms give a slow child at least ten seconds; the loop ends at the first
    // event.
    for (int i = 0; i < 5000 && events_.empty(); ++i) {
      picker_->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // The reference points into events_, so it holds only until another event is added.
  const AsyncEvent& only() {
    EXPECT_EQ(events_.size(), 1u);
    return events_.back();
  }

  RequestIds ids_;
  std::vector<AsyncEvent> events_;
  // Declared last and so destroyed first, while ids_ and events_, which the picker uses by
  // reference, still exist.
  std::unique_ptr<PhotoPicker> picker_;
};

TEST_F(PhotoPickerTest, ScriptedAnswersComeInOrderAndAnEmptyOneCancels) {
  PhotoPicker& p = picker(false);
  p.answerWith("/tmp/first.png");
  p.answerWith("");
  const RequestId first = p.open();
  const RequestId second = p.open();
  const RequestId third = p.open();  // nothing scripted is left
  ASSERT_EQ(events_.size(), 3u);
  EXPECT_NE(first, second);
  EXPECT_EQ(events_[0].id, first);
  EXPECT_EQ(events_[0].status, AsyncStatus::Completed);
  EXPECT_EQ(events_[0].body, "/tmp/first.png");
  EXPECT_EQ(events_[1].id, second);
  EXPECT_EQ(events_[1].status, AsyncStatus::Cancelled);
  EXPECT_EQ(events_[2].id, third);
  EXPECT_EQ(events_[2].status, AsyncStatus::Cancelled);
  for (const AsyncEvent& e : events_) {
    EXPECT_EQ(e.kind, AsyncKind::Picker);
    EXPECT_EQ(e.type, "photo");
    EXPECT_EQ(e.value["source"], "script");
  }
}

TEST_F(PhotoPickerTest, ScriptedAnswerGoesBeforeTheDesktopChooser) {
  PhotoPicker& p = picker(true);
  // Had open() gone to this missing program, the answer would be a failure with an empty body.
  p.setChooser({"quorvel-no-such-chooser"});
  p.answerWith("/tmp/me.jpg");
  p.open();
  EXPECT_FALSE(p.choosing());
  EXPECT_EQ(only().body, "/tmp/me.jpg");
}

TEST_F(PhotoPickerTest, DropIsAPickThatNobodyAskedFor) {
  PhotoPicker& p = picker(false);
  p.dropped("/home/ana/Фото.png");
  const AsyncEvent& drop = only();
  EXPECT_EQ(drop.kind, AsyncKind::Picker);
  EXPECT_EQ(drop.id, kNoRequest);
  EXPECT_EQ(drop.status, AsyncStatus::Completed);
  EXPECT_EQ(drop.body, "/home/ana/Фото.png");
  EXPECT_EQ(drop.value["source"], "drop");
}

// Real child processes in the chooser's place: what the program prints and how it ends
// decide the answer.
struct ChooserCase {
  const char* name;
  std::vector<std::string> command;
  AsyncStatus status;
  std::string path;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const ChooserCase& row, std::ostream* out) { *out << row.name; }

class ChooserAnswerTest : public PhotoPickerTest, public testing::WithParamInterface<ChooserCase> {};

TEST_P(ChooserAnswerTest, ComesAsTheAnswerOfTheOpen) {
  const ChooserCase& row = GetParam();
  PhotoPicker& p = picker(true);
  p.setChooser(row.command);
  const RequestId id = p.open();
  pollUntilAnswered();
  const AsyncEvent& answer = only();
  EXPECT_EQ(answer.id, id);
  EXPECT_EQ(answer.status, row.status);
  EXPECT_EQ(answer.body, row.path);
  EXPECT_EQ(answer.value["source"], "chooser");
  EXPECT_FALSE(p.choosing());
}

// The rows cover each way finishChooser can decide: status 0 with a path, status 1, status 0
// without output, and another status, which GNU ls gives for a missing operand.
INSTANTIATE_TEST_SUITE_P(
    Choosers, ChooserAnswerTest,
    testing::Values(
        ChooserCase{"PrintsThePath", {"echo", "/home/ana/Pictures/my photo.png"},
                    AsyncStatus::Completed, "/home/ana/Pictures/my photo.png"},
        ChooserCase{"ClosedWithoutAFile", {"false"}, AsyncStatus::Cancelled, ""},
        ChooserCase{"EndsWellButSaysNothing", {"true"}, AsyncStatus::Cancelled, ""},
        ChooserCase{"BreaksDown", {"ls", "/quorvel-no-such-folder"}, AsyncStatus::Failed, ""},
        ChooserCase{"NotInstalled", {"quorvel-no-such-chooser"}, AsyncStatus::Failed, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PhotoPickerTest, OneChooserAtATimeAndItDoesNotHoldUpTheFrame) {
  PhotoPicker& p = picker(true);
  // Thirty seconds is far longer than the steps below take, so the chooser is still running at
  // each check.
  p.setChooser({"sleep", "30"});
  const RequestId id = p.open();
  EXPECT_TRUE(p.choosing());
  EXPECT_EQ(p.open(), id);
  p.poll();  // returns at once while the chooser is up
  EXPECT_TRUE(events_.empty());
  picker_.reset();  // closes the chooser without an answer
  EXPECT_TRUE(events_.empty());
}

TEST_F(PhotoPickerTest, HeadlessShowsNoChooser) {
  PhotoPicker& p = picker(false);
  // This command would print a path if it were run, so a cancelled answer shows that it was not.
  p.setChooser({"echo", "/tmp/never.png"});
  p.open();
  EXPECT_FALSE(p.choosing());
  EXPECT_EQ(only().status, AsyncStatus::Cancelled);
}

}  // namespace
}  // namespace qv
