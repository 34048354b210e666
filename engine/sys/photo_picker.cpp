/*
 * Turns requests for a photo, and files dropped on the window, into picker events handed to the
 * sink. A request is met by the first source that applies: a chooser already open, a queued
 * scripted answer, a cancel when there is no desktop, or a new child process. All but the child's
 * answer reach the sink before the call returns; the child's comes through poll(), which has to be
 * called repeatedly for that.
 */
#include "engine/sys/photo_picker.h"

#include "engine/base/log.h"
#include "engine/sys/child_process.h"

namespace qv {
namespace {

constexpr const char* kArea = "photo picker";
// zenity's exit status when the player closes the chooser without a file.
constexpr int kChooserCancelled = 1;

// Without a newline, find gives npos and substr returns the whole output.
std::string firstLine(const std::string& output) {
  return output.substr(0, output.find('\n'));
}

}  // namespace

PhotoPicker::PhotoPicker(AsyncSink sink, RequestIds& ids, bool desktop)
    : sink_(std::move(sink)), ids_(ids), desktop_(desktop), command_(zenityCommand()) {}

PhotoPicker::~PhotoPicker() = default;

std::vector<std::string> PhotoPicker::zenityCommand() {
  return {"zenity", "--file-selection", "--title=Choose a photo",
          "--file-filter=Pictures (png, jpg, jpeg) | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
}

RequestId PhotoPicker::open() {
  if (chooser_) return chooserId_;
  const RequestId id = ids_.next();
  if (!scripted_.empty()) {
    std::string path = std::move(scripted_.front());
    scripted_.pop_front();
    const AsyncStatus status = path.empty() ? AsyncStatus::Cancelled : AsyncStatus::Completed;
    answer(id, status, std::move(path), "script");
    return id;
  }
  if (!desktop_) {
    logLine(kArea, "no chooser without a display and no scripted answer: cancelled");
    answer(id, AsyncStatus::Cancelled, "", "script");
    return id;
  }
  chooser_ = ChildProcess::start(command_, {.keepOutput = true, .quiet = true}, kArea);
  if (!chooser_) {
    logLine(kArea, "no file chooser could be shown (is zenity installed?)");
    answer(id, AsyncStatus::Failed, "", "chooser");
    return id;
  }
  // Stored only once the child has started, so chooserId_ stays kNoRequest whenever no chooser is
  // open.
  chooserId_ = id;
  return id;
}

void PhotoPicker::answerWith(std::string path) { scripted_.push_back(std::move(path)); }

void PhotoPicker::dropped(std::string path) {
  answer(kNoRequest, AsyncStatus::Completed, std::move(path), "drop");
}

void PhotoPicker::poll() {
  if (chooser_ && chooser_->poll()) finishChooser();
}

// Status, path and id are taken out before the reset destroys the child they come from. The
// chooser is cleared before answering, so a sink that calls open() at once can start a new one.
void PhotoPicker::finishChooser() {
  const int status = *chooser_->exitStatus();
  std::string path = firstLine(chooser_->output());
  const RequestId id = chooserId_;
  chooser_.reset();
  chooserId_ = kNoRequest;
  if (status == 0 && !path.empty()) {
    answer(id, AsyncStatus::Completed, std::move(path), "chooser");
  } else if (status == 0 || status == kChooserCancelled) {
    answer(id, AsyncStatus::Cancelled, "", "chooser");
  } else {
    logLine(kArea, command_.front() + " ended with status " + std::to_string(status) +
                       " and no file");
    answer(id, AsyncStatus::Failed, "", "chooser");
  }
}

void PhotoPicker::answer(RequestId id, AsyncStatus status, std::string path, const char* source) {
  AsyncEvent event;
  event.kind = AsyncKind::Picker;
  event.id = id;
  event.status = status;
  event.type = "photo";
  event.body = std::move(path);
  event.value = {{"source", source}};
  sink_(std::move(event));
}

}  // namespace qv
