/*
 * Runs HTTP requests on one background thread through a libcurl multi handle. Callers on other
 * threads just queue commands and wake that thread, which starts, stops and finishes the
 * transfers. Replies leave through post(), which hands them to the request's own handler or,
 * without one, to the shared sink. Two locks split the shared state: one guards the command queue,
 * the other the marks of cancelled requests and the hand-out of data.
 */
#include "engine/net/http_client.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <curl/curl.h>

#include "engine/net/curl_global.h"
#include "engine/net/http_log.h"
#include "engine/net/http_transfer.h"

namespace qv {
namespace {

// The longest the HTTP thread sleeps when nothing happens; wake-ups and libcurl's own timers
// end the sleep sooner.
constexpr int kIdleWaitMs = 1000;

}  // namespace

// Owns the thread, the multi handle and the transfers. Reply handlers run on the HTTP thread, so a
// slow one holds up the other transfers.
struct HttpClient::Impl {
  Impl(AsyncSink sink, RequestIds& ids);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  RequestId request(HttpRequest request);
  void cancel(RequestId id);

 private:
  // A start or a cancel. Both share one queue, so a cancel made after its request is also handled
  // after it.
  struct Command {
    bool cancels = false;
    RequestId id = kNoRequest;
    HttpRequest request;
  };

  void push(Command command);
  void wake();
  void run();
  bool takeCommands();
  void start(RequestId id, HttpRequest request);
  void stop(RequestId id);
  void finishDone();
  void waitForWork();
  void dropAll();
  void post(AsyncEvent event);
  void deliverChunk(RequestId id, const std::function<void(std::string_view)>& onData,
                    std::string_view chunk);

  AsyncSink sink_;
  // Held by reference, so the id source must outlive the client.
  RequestIds& ids_;
  CURLM* multi_ = nullptr;

  std::mutex queueMutex_;
  std::condition_variable queueChanged_;  // only waited on when libcurl could not be set up
  std::vector<Command> queue_;
  bool stopping_ = false;

  // Held while a chunk or a reply is handed out, so that cancel() can promise that nothing
  // but Cancelled follows it. Recursive: callbacks may cancel.
  std::recursive_mutex deliveryMutex_;
  // Guarded by deliveryMutex_. cancel() adds an id; post() or stop() takes it out again, so marks
  // do not pile up.
  std::unordered_set<RequestId> cancelled_;

  // HTTP thread only.
  std::vector<Command> taken_;
  std::unordered_map<RequestId, std::unique_ptr<HttpTransfer>> transfers_;
  std::unordered_map<RequestId, std::function<void(AsyncEvent)>> replyHandlers_;

  std::thread thread_;
};

HttpClient::Impl::Impl(AsyncSink sink, RequestIds& ids) : sink_(std::move(sink)), ids_(ids) {
  if (curlReady()) multi_ = curl_multi_init();
  if (multi_ == nullptr) logHttp("no libcurl multi handle, every request will fail", "");
  // Started last, because run() uses multi_ at once.
  thread_ = std::thread([this] { run(); });
}

HttpClient::Impl::~Impl() {
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  wake();
  // The join comes before the multi handle is freed, since the thread uses it until run() returns.
  // For the same reason the client must not be destroyed from a reply handler: a thread cannot
  // join itself.
  thread_.join();
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

RequestId HttpClient::Impl::request(HttpRequest request) {
  const RequestId id = ids_.next();
  push(Command{false, id, std::move(request)});
  return id;
}

void HttpClient::Impl::cancel(RequestId id) {
  {
    // Waits for a callback in progress on the other thread. Once the mark is set, deliverChunk()
    // drops further chunks, even before the queued command is handled.
    std::lock_guard lock(deliveryMutex_);
    cancelled_.insert(id);
  }
  push(Command{true, id, {}});
}

void HttpClient::Impl::push(Command command) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(command));
  }
  wake();
}

void HttpClient::Impl::wake() {
  if (multi_ != nullptr) {
    // A wake-up sent while the thread is not polling is kept and ends the next poll at once, so a
    // command pushed in between does not wait out the idle time.
    curl_multi_wakeup(multi_);
  } else {
    queueChanged_.notify_one();
  }
}

void HttpClient::Impl::run() {
  while (takeCommands()) {
    for (Command& command : taken_) {
      if (command.cancels) {
        stop(command.id);
      } else {
        start(command.id, std::move(command.request));
      }
    }
    taken_.clear();
    if (multi_ != nullptr) {
      int running = 0;
      const CURLMcode result = curl_multi_perform(multi_, &running);
      if (result != CURLM_OK) logHttp(curl_multi_strerror(result), "");
      finishDone();
    }
    waitForWork();
  }
  dropAll();
}

bool HttpClient::Impl::takeCommands() {
  std::lock_guard lock(queueMutex_);
  if (stopping_) return false;
  // taken_ was cleared after the last round, so the swap leaves an empty queue. The commands then
  // run without the lock, and callbacks may push new ones.
  taken_.swap(queue_);
  return true;
}

void HttpClient::Impl::start(RequestId id, HttpRequest request) {
  // The handler is stored before anything can fail, so that the failure replies below reach it
  // through post().
  if (request.onReply) replyHandlers_.emplace(id, std::move(request.onReply));
  request.onReply = nullptr;
  if (request.onData) {
    // Wraps the caller's callback so that chunks pass the cancel check under the delivery lock.
    request.onData = [this, id, onData = std::move(request.onData)](std::string_view chunk) {
      deliverChunk(id, onData, chunk);
    };
  }
  auto transfer = std::make_unique<HttpTransfer>(id, std::move(request));
  if (multi_ == nullptr || !transfer->prepare()) {
    post(transfer->unanswered(AsyncStatus::Failed));
    return;
  }
  const CURLMcode added = curl_multi_add_handle(multi_, transfer->handle());
  if (added != CURLM_OK) {
    logHttp(curl_multi_strerror(added), "");
    post(transfer->unanswered(AsyncStatus::Failed));
    return;
  }
  transfers_.emplace(id, std::move(transfer));
}

void HttpClient::Impl::stop(RequestId id) {
  const auto found = transfers_.find(id);
  // The reply may have gone out before the cancel was handled. The mark is then removed without a
  // second reply.
  if (found == transfers_.end()) {
    std::lock_guard lock(deliveryMutex_);
    cancelled_.erase(id);  // already answered, or not ours
    return;
  }
  curl_multi_remove_handle(multi_, found->second->handle());
  const AsyncEvent reply = found->second->unanswered(AsyncStatus::Cancelled);
  transfers_.erase(found);
  post(reply);
}

void HttpClient::Impl::finishDone() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    // The result is copied first, because the message is no longer valid once the handle is
    // removed.
    const CURLcode result = message->data.result;
    void* owner = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    auto* transfer = static_cast<HttpTransfer*>(owner);
    AsyncEvent reply = transfer->finish(result);
    curl_multi_remove_handle(multi_, easy);
    // The transfer is destroyed before the reply goes out, and the reply no longer depends on it.
    transfers_.erase(transfer->id());
    post(std::move(reply));
  }
}

void HttpClient::Impl::waitForWork() {
  if (multi_ != nullptr) {
    curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
    return;
  }
  std::unique_lock lock(queueMutex_);
  // The predicate also catches a command pushed before the wait began, so a missed notify does no
  // harm.
  queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
}

// Handles leave the multi handle before their transfers are destroyed. Requests still open at
// shutdown get no reply.
void HttpClient::Impl::dropAll() {
  for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(multi_, transfer->handle());
  transfers_.clear();
  replyHandlers_.clear();
}

void HttpClient::Impl::post(AsyncEvent event) {
  std::lock_guard lock(deliveryMutex_);
  // A cancel that came while the transfer was finishing wins: a completed reply with status 200
  // goes out as Cancelled, with status 0 and an empty body.
  if (cancelled_.erase(event.id) > 0 && event.status != AsyncStatus::Cancelled) {
    event.status = AsyncStatus::Cancelled;
    event.httpStatus = 0;
    event.body.clear();
  }
  const auto handler = replyHandlers_.find(event.id);
  if (handler != replyHandlers_.end()) {
    // Moved out and erased before the call, so the handler runs at most once and the map is not in
    // use while it runs. The delivery lock stays held, and a cancel() from inside takes the queue
    // lock second, so code holding the queue lock must not ask for this one.
    const auto onReply = std::move(handler->second);
    replyHandlers_.erase(handler);
    onReply(std::move(event));
    return;
  }
  if (sink_) sink_(std::move(event));
}

void HttpClient::Impl::deliverChunk(RequestId id,
                                    const std::function<void(std::string_view)>& onData,
                                    std::string_view chunk) {
  std::lock_guard lock(deliveryMutex_);
  if (cancelled_.count(id) == 0) onData(chunk);
}

HttpClient::HttpClient(AsyncSink sink, RequestIds& ids)
    : impl_(std::make_unique<Impl>(std::move(sink), ids)) {}

HttpClient::~HttpClient() = default;

RequestId HttpClient::request(HttpRequest request) { return impl_->request(std::move(request)); }

void HttpClient::cancel(RequestId id) { impl_->cancel(id); }

}  // namespace qv
