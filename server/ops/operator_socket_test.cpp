// The operator socket with a table of test commands: requests answered, refused, a peer of
// another user turned away, and a server that stops while a command runs.
#include "server/ops/operator_client.h"
#include "server/ops/operator_socket.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

namespace qv::server {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;

class OperatorSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/qv-opsock-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    file_ = dir_ / "operator.sock";
    commands_.add("echo", [](const Json& args, OperatorCommands::Reply reply) { reply(args); });
    commands_.add("hang", [this](const Json&, OperatorCommands::Reply reply) {
      hanging_ = std::move(reply);
      hung_ = true;
    });
    socket_ = std::make_unique<OperatorSocket>(strand_, commands_);
    ASSERT_TRUE(socket_->open(file_));
    thread_ = std::thread([this] { io_.run(); });
  }
  void TearDown() override {
    stopServer();
    std::filesystem::remove_all(dir_);
  }
  // Stops as a server does while a command may still be running: its reply is never sent, and
  // what the loop still holds is let go, as the end of the process would.
  void stopServer() {
    if (!thread_.joinable()) return;
    asio::post(strand_, [this] {
      hanging_ = nullptr;
      socket_->close();
      io_.stop();
    });
    thread_.join();
    io_.restart();
    io_.poll();
  }
  Result<Json> ask(const std::string& command, Json args = Json::object()) {
    return askRunningServer(file_, {command, std::move(args)}, 10s);
  }

  std::filesystem::path dir_;
  std::filesystem::path file_;
  asio::io_context io_;
  OperatorSocket::Strand strand_ = asio::make_strand(io_);
  OperatorCommands commands_;
  OperatorCommands::Reply hanging_;
  std::atomic<bool> hung_{false};
  std::unique_ptr<OperatorSocket> socket_;
  std::thread thread_;
};

TEST_F(OperatorSocketTest, AnswersTheOwner) {
  const auto echoed = ask("echo", {{"path", "versions"}});
  ASSERT_TRUE(echoed) << echoed.error();
  EXPECT_EQ(*echoed, (Json{{"path", "versions"}}));
  const auto unknown = ask("drop");
  ASSERT_FALSE(unknown);
  EXPECT_NE(unknown.error().find("unknown command"), std::string::npos);
}

TEST_F(OperatorSocketTest, AnOversizedRequestIsRefusedWithoutBeingRead) {
  const auto reply = ask("echo", {{"v", std::string(kMaxOperatorRequestBytes + 10, 'x')}});
  ASSERT_FALSE(reply);
  EXPECT_NE(reply.error().find("too large"), std::string::npos) << reply.error();
  EXPECT_TRUE(ask("echo")) << "the socket still serves";
}

TEST_F(OperatorSocketTest, AServerStoppingMidCommandIsReportedSo) {
  auto asked = std::async(std::launch::async, [this] { return ask("hang"); });
  while (!hung_) std::this_thread::sleep_for(1ms);
  stopServer();
  const auto reply = asked.get();
  ASSERT_FALSE(reply);
  EXPECT_NE(reply.error().find("stopped before it answered"), std::string::npos)
      << reply.error();
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(OperatorSocketTest, NoServerAnsweringIsReportedSo) {
  stopServer();
  const auto reply = ask("echo");
  ASSERT_FALSE(reply);
  EXPECT_NE(reply.error().find("does not answer"), std::string::npos) << reply.error();
}

TEST_F(OperatorSocketTest, AnotherUserIsTurnedAway) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // Even with the file opened to all, the peer's user is checked.
  std::filesystem::permissions(file_, std::filesystem::perms::all);
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  const pid_t child = fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(3);
    const auto reply = askRunningServer(file_, {"echo", Json::object()}, 10s);
    _exit(reply ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a peer of another user was served";
  EXPECT_TRUE(ask("echo")) << "the owner still is";
}

}  // namespace
}  // namespace qv::server
