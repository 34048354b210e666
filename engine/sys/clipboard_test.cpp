/*
 * Checks that a new clipboard is empty and then returns the stored text, with and without the
 * system one requested.
 */
#include "engine/sys/clipboard.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Clipboard, KeepsTextInMemoryWithoutAWindow) {
  for (bool useSystem : {false, true}) {
    Clipboard clipboard(useSystem);
    EXPECT_FALSE(clipboard.hasText());
    clipboard.setText("ab12cXYZ9Q");
    EXPECT_TRUE(clipboard.hasText());
    EXPECT_EQ(clipboard.text(), "ab12cXYZ9Q");
  }
}

}  // namespace
}  // namespace qv
