// Score-service calls with any body, signed or not, from a signed-in player or not. Every call is
// answered with a status in the service's own form, and none succeeds without a valid signature
// and a valid id token. Half the bodies that are JSON objects are signed here (a fresh uuid in the
// time window and its hash), and may name the caller's own ids, so the fields past the signature
// and the ownership checks are reached too.

#include <fuzzer/FuzzedDataProvider.h>

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_database.h"
#include "server/auth/accounts.h"
#include "server/core/clock.h"
#include "engine/net/score_hash.h"
#include "engine/net/json_reader.h"
#include "server/core/json_text.h"
#include "server/http/request_gate.h"
#include "server/scores/score_board.h"
#include "server/scores/score_service.h"
#include "server/scores/score_signature.h"
#include "server/store/durable_writer.h"
#include "server/sqlite/sqlite.h"

using namespace qv::server;

namespace {

constexpr const char* kSecret = "fuzz score secret";
// 2026-01-01 00:00:00 UTC, which a uuid writes in UTC+4.
constexpr std::int64_t kNowMs = 1767225600000;
constexpr const char* kUuidTime = "20260101040000";
constexpr const char* kCalls[] = {"userLogin", "addScore", "getTopScore", "unknownCall"};

class Answer final : public Exchange {
 public:
  void reply(Response response) override {
    if (!got) got = std::move(response);
  }
  std::shared_ptr<StreamSink> openEventStream() override { return nullptr; }
  std::optional<Response> got;
};

struct ScoreWorld {
  boost::asio::io_context io;
  std::unique_ptr<Sqlite> db = qv::fuzz::Fuzz_memoryDatabase();
  DurableWriter writer{*db, io.get_executor(), [](const std::string&) { std::abort(); }};
  RequestGate gate{1e12, 1e12};
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kNowMs);
  Accounts accounts{writer, clock, "fuzz token key of 32 bytes long!"};
  ScoreBoard board{writer};
  ScoreSignatures signatures{writer, kSecret};
  ScoreService service{board, signatures, accounts, writer, gate, clock};
  std::uint64_t uuids = 0;
  // Two signed-in players, so one can name the other's score user.
  Accounts::Issued players[2];

  ScoreWorld() {
    qv::fuzz::Fuzz_require(Accounts::createSchema(*db));
    qv::fuzz::Fuzz_require(ScoreBoard::createSchema(*db));
    qv::fuzz::Fuzz_require(ScoreSignatures::createSchema(*db));
    writer.start();
    for (Accounts::Issued& player : players) {
      auto issued = accounts.signUp();
      FUZZ_CHECK(issued.ok(), "a player cannot sign up");
      player = std::move(issued).value();
    }
  }

  // A uuid never used before, at the service's own time.
  std::string freshUuid() {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string random(32, 'a');
    std::uint64_t n = ++uuids;
    for (int i = 31; i >= 0 && n > 0; --i, n /= 36) random[i] = kDigits[n % 36];
    return std::string(kUuidTime) + "-" + random;
  }
};

ScoreWorld& world() {
  static ScoreWorld* w = new ScoreWorld();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScoreWorld& w = world();
  FuzzedDataProvider input(data, size);
  Request request;
  request.method = input.ConsumeIntegralInRange(0, 15) == 0 ? Method::Get : Method::Post;
  request.path = std::string("/scoreapi2/service/scoreapi/") + input.PickValueInArray(kCalls);
  request.target = request.path;
  request.remoteAddress = "127.0.0.1";
  const int caller = input.ConsumeIntegralInRange(0, 3);  // 0, 1: a player; 2: no token; 3: a bad one
  if (caller < 2) request.authorization = "Bearer " + w.players[caller].idToken;
  if (caller == 3) request.authorization = "Bearer " + w.players[0].idToken + "x";
  const bool sign = input.ConsumeBool();
  const bool ownIds = input.ConsumeBool();
  request.body = input.ConsumeRemainingBytesAsString();
  bool signedHere = false;
  if (sign) {
    if (auto body = qv::readJson(request.body, {.maxDepth = 8}).value; body && body->is_object()) {
      const std::string uuid = w.freshUuid();
      (*body)["uuid"] = uuid;
      (*body)["hash"] = qv::scoreHash(uuid, kSecret);
      if (ownIds && caller < 2) (*body)["deviceId"] = (*body)["googleId"] = w.players[caller].uid;
      request.body = toText(*body);
      signedHere = true;
    }
  }

  auto answer = std::make_shared<Answer>();
  w.service.handle(request, answer);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!answer->got && std::chrono::steady_clock::now() < deadline) {
    w.io.restart();
    w.io.run_for(std::chrono::milliseconds(5));
  }
  FUZZ_CHECK(answer->got.has_value(), "a score call got no answer");
  const auto reply = qv::readJson(answer->got->body, {.maxDepth = 8}).value;
  FUZZ_CHECK(reply && reply->is_object(), "a score answer is no JSON object");
  const Json* status = reply->contains("status") ? &(*reply)["status"] : nullptr;
  FUZZ_CHECK(status && status->is_object() && (*status)["code"].is_number_integer(),
             "a score answer has no status code");
  const int code = (*status)["code"].get<int>();
  FUZZ_CHECK(code >= 1 && code <= 7, "a score answer has an unknown status code");
  if (!signedHere) FUZZ_CHECK(code != 1, "an unsigned score call succeeded");
  if (caller >= 2) FUZZ_CHECK(code != 1, "a score call without a valid id token succeeded");
  return 0;
}
