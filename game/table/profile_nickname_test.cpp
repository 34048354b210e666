// Nicknames are cut at ten characters, never inside one.

#include <gtest/gtest.h>

#include <string>

#include "game/table/profile_nickname.h"

namespace qv::game {
namespace {

struct NicknameCase {
  // Becomes the last part of the test's name, so it has to be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::string given;
  std::string kept;
};

class NicknameLimit : public ::testing::TestWithParam<NicknameCase> {};

TEST_P(NicknameLimit, KeepsTheFirstTenCharacters) {
  EXPECT_EQ(Profile_limitNickname(GetParam().given), GetParam().kept);
}

// Cyrillic letters take two bytes each, so a limit of ten bytes would keep five of them. The space
// counts as well: "Begoña" is 6, the space 1 and "Peñ" 3. The twelve cards of four bytes each are
// cut to ten, 40 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, NicknameLimit,
    ::testing::Values(NicknameCase{"Empty", "", ""}, NicknameCase{"Short", "Ana", "Ana"},
                      NicknameCase{"TenLatin", "Alexandrin", "Alexandrin"},
                      NicknameCase{"ElevenLatin", "Alexandrina", "Alexandrin"},
                      NicknameCase{"ElevenCyrillic", "Александрина", "Александри"},
                      NicknameCase{"TenCyrillicIsTwentyBytes", "Стефаниями", "Стефаниями"},
                      NicknameCase{"SpanishAccents", "Begoña Peñálver", "Begoña Peñ"},
                      NicknameCase{"FourByteCharacters", "🂠🂡🂢🂣🂤🂥🂦🂧🂨🂩🂪🂫", "🂠🂡🂢🂣🂤🂥🂦🂧🂨🂩"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qv::game
