/*
 * Checks the quoting against libpq's own parser instead of fixed quoted texts, so a value passes
 * when it survives the round trip; a second test pins that plain values get no quotes.
 */
#include "server/testing/pg_conninfo.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstring>
#include <memory>
#include <string>

namespace qv::server::testing {
namespace {

// What libpq itself reads back as the value of dbname.
std::string parsedDatabase(const std::string& conninfo) {
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
      PQconninfoParse(conninfo.c_str(), &error), &PQconninfoFree);
  // On a syntax error the result is null and the message belongs to the caller, who frees it with
  // PQfreemem after copying it.
  if (!options) {
    std::string why = error ? error : "out of memory";
    PQfreemem(error);
    return "parse error: " + why;
  }
  // The array ends with an entry whose keyword is null.
  for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
    if (std::strcmp(o->keyword, "dbname") == 0) return o->val ? o->val : "(unset)";
  }
  return "(no dbname)";
}

TEST(ConninfoValue, LibpqReadsBackEveryValue) {
  const std::string cases[] = {
      "quorvel", "test_12", "/dev/shm/qv-pg-a1b2c3/run", "",
      "two words", "tab\there", "it's", "back\\slash", "\\'", "'quoted'", "x=y",
  };
  for (const std::string& value : cases) {
    // The port after the value catches quoting that ends too late or, for the empty value, takes
    // the next word.
    const std::string conninfo = "dbname=" + conninfoValue(value) + " port=5432";
    EXPECT_EQ(parsedDatabase(conninfo), value) << conninfo;
  }
}

TEST(ConninfoValue, PlainValuesStayBare) {
  EXPECT_EQ(conninfoValue("quorvel"), "quorvel");
  EXPECT_EQ(conninfoValue("/dev/shm/qv-pg-a1b2c3/run"), "/dev/shm/qv-pg-a1b2c3/run");
}

}  // namespace
}  // namespace qv::server::testing
