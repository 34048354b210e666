#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/async_event.h"

namespace qv {

class ChildProcess;

// Asks the desktop for a picture file, and takes files dropped onto the window as picks too.
// One per game: game.photoPicker(). Game thread only.
//
// Every answer is an AsyncEvent of kind Picker and type "photo", in a later frame than what
// caused it: status Completed with `body` the chosen file's path, Cancelled when the player
// closed the chooser without a file, Failed (with a log line) when no chooser could be shown.
// `value` says where the answer came from: {"source": "chooser" | "script" | "drop"}.
// The path is the desktop's: nothing here checks that the file is a picture.
//
// The chooser is zenity's file selection (png, jpg, jpeg), run as a child process and read
// without waiting. Headless there is no chooser: open() takes the next scripted answer, or
// answers Cancelled when none is queued.
class PhotoPicker {
 public:
  // `desktop`: whether a chooser may be shown on the screen (false for headless games).
  PhotoPicker(AsyncSink sink, RequestIds& ids, bool desktop);
  ~PhotoPicker();  // a chooser still open is closed; it answers nothing
  PhotoPicker(const PhotoPicker&) = delete;
  PhotoPicker& operator=(const PhotoPicker&) = delete;

  // Asks for a picture; the answer carries the returned id. While a chooser is already open,
  // the open one's id comes back: one answer serves both askers.
  RequestId open();
  bool choosing() const { return chooser_ != nullptr; }

  // Queues the answer of a later open(), ahead of any chooser, for headless runs and tests;
  // an empty path scripts a cancel.
  void answerWith(std::string path);
  // A file dropped onto the window: a pick nobody asked for, so its id is kNoRequest.
  void dropped(std::string path);

  // Once a frame: reads the chooser's answer once it has one.
  void poll();

  // The program shown as the chooser (tests put another in its place); its first line of
  // output is the path, exit status 1 a cancel.
  void setChooser(std::vector<std::string> command) { command_ = std::move(command); }
  static std::vector<std::string> zenityCommand();

 private:
  void answer(RequestId id, AsyncStatus status, std::string path, const char* source);
  void finishChooser();

  AsyncSink sink_;
  RequestIds& ids_;
  bool desktop_;
  std::vector<std::string> command_;
  std::deque<std::string> scripted_;
  std::unique_ptr<ChildProcess> chooser_;
  RequestId chooserId_ = kNoRequest;
};

}  // namespace qv
