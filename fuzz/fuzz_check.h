#pragma once
// A property a fuzz target asserts: on violation it names the property and aborts, so libFuzzer
// keeps the input as a crash.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                  \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "fuzz property broken at %s:%d: %s\n", __FILE__, __LINE__, \
                   what);                                                            \
      std::abort();                                                                  \
    }                                                                                \
  } while (false)
