/*
 * Drives RefusalLog with made-up times, so a minute passes without waiting.
 */
#include "server/http/refusal_log.h"

#include <gtest/gtest.h>

namespace qv::server {
namespace {

TEST(RefusalLog, OneLinePerClientPerMinuteCountingTheRest) {
  RefusalLog log;
  const auto first = log.note("10.0.0.1", "it holds 256 connections", 1000);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, "10.0.0.1: connection refused, it holds 256 connections");
  for (double t : {1000.1, 1010.0, 1059.9}) EXPECT_FALSE(log.note("10.0.0.1", "again", t)) << t;
  EXPECT_TRUE(log.note("10.0.0.2", "it holds 256 connections", 1030)) << "another client";
  const auto later = log.note("10.0.0.1", "it holds 256 connections", 1060);
  ASSERT_TRUE(later);
  // The three are the refusals at 1000.1, 1010 and 1059.9; the one at 1060 has this line to
  // itself.
  EXPECT_NE(later->find("(3 more since the last report)"), std::string::npos) << *later;
  EXPECT_FALSE(log.note("10.0.0.1", "again", 1061));
  const auto quiet = log.note("10.0.0.1", "it holds 256 connections", 1200);
  ASSERT_TRUE(quiet);
  // The count restarted at 1060, so only the refusal at 1061 is left to report.
  EXPECT_NE(quiet->find("(1 more"), std::string::npos) << *quiet;
}

TEST(RefusalLog, ManyClientsStillGetTheirLine) {
  RefusalLog log;
  // Steps of 0.01 s spread the clients over 99.99 s, so pruning finds quiet ones from about client
  // 6000 on, a minute after client 0.
  for (int i = 0; i < 10000; ++i) {
    ASSERT_TRUE(log.note("client" + std::to_string(i), "full", i * 0.01)) << i;
  }
  EXPECT_FALSE(log.note("client9999", "full", 100.5)) << "a recent client is remembered";
}

}  // namespace
}  // namespace qv::server
