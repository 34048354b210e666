/*
 * Checks which request lines the parser takes, that built lines read back as what was sent, and
 * that malformed replies are told apart from reported failures. It works on text alone, with no
 * socket or server.
 */
#include "server/ops/operator_wire.h"

#include <gtest/gtest.h>

namespace qv::server {
namespace {

TEST(OperatorWire, RequestsAreReadOrRefused) {
  struct Case {
    const char* name;
    std::string line;
    bool read;
  };
  // The sizes sit just past their limits: the name of 33 letters is one over the 32 allowed, and
  // the large value fills the whole request limit before its surrounding JSON is counted. Only
  // acceptance is compared, not the reason for a refusal.
  const std::vector<Case> cases = {
      {"command and args", R"({"command":"get","args":{"path":"a"}})", true},
      {"command alone", R"({"command":"get"})", true},
      {"not JSON", "get a", false},
      {"not an object", R"(["get"])", false},
      {"no command", R"({"args":{}})", false},
      {"empty command", R"({"command":""})", false},
      {"command not text", R"({"command":1})", false},
      {"long command", R"({"command":")" + std::string(33, 'x') + "\"}", false},
      {"args not an object", R"({"command":"get","args":[1]})", false},
      {"unknown field", R"({"command":"get","sudo":true})", false},
      {"text after the value", R"({"command":"get"} x)", false},
      {"too large", R"({"command":"get","args":{"v":")" +
                        std::string(kMaxOperatorRequestBytes, 'x') + "\"}}",
       false},
      {"too deep", R"({"command":"get","args":{"v":)" + std::string(40, '[') +
                       std::string(40, ']') + "}}",
       false},
  };
  for (const Case& c : cases) {
    const auto request = parseOperatorRequest(c.line);
    EXPECT_EQ(request.ok(), c.read) << c.name;
  }
}

TEST(OperatorWire, LinesRoundTrip) {
  const OperatorRequest sent{"set", {{"path", "versions/depressed"}, {"value", {{"a", 1}}}}};
  const std::string line = operatorRequestLine(sent);
  ASSERT_EQ(line.back(), '\n');
  // Cuts the newline off, as the session does before it parses a request.
  const auto request = parseOperatorRequest(std::string_view(line).substr(0, line.size() - 1));
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->command, "set");
  EXPECT_EQ(request->args, sent.args);

  // Null is among the outcomes because it must come back as a value, not as a missing one.
  for (const Result<Json>& outcome : {Result<Json>(Json(nullptr)), Result<Json>(Json{{"a", 2}}),
                                      Result<Json>(failure("bad path"))}) {
    const std::string reply = operatorReplyLine(outcome);
    const auto back = parseOperatorReply(std::string_view(reply).substr(0, reply.size() - 1));
    // Stops the test on a mismatch, since the lines below read the value or the error of both
    // results.
    ASSERT_EQ(back.ok(), outcome.ok());
    if (outcome) EXPECT_EQ(*back, *outcome);
    else EXPECT_EQ(back.error(), outcome.error());
  }
}

TEST(OperatorWire, WhatIsNoReplyIsSaidSo) {
  // In order: an empty line, a bare number, both fields at once, an error that is not text, and
  // neither field.
  for (const char* line : {"", "1", R"({"value":1,"error":"x"})", R"({"error":5})", "{}"}) {
    const auto reply = parseOperatorReply(line);
    ASSERT_FALSE(reply) << line;
    EXPECT_NE(reply.error().find("not one"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace qv::server
