// How messages and log rows show a member's names: on one line, fitted to a length, so a mark
// with a line break or of hundreds of bytes neither splits nor swamps the text around it.
#include <gtest/gtest.h>

#include <string>

#include "common/db/loggedmembers.h"

namespace {

std::size_t Chars(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

TEST(ShownName, OneLineAndFitted) {
  const std::string forty(40, 'W');
  const std::string kanji40 = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "壁";
    return s;
  }();
  const struct {
    const char* name;
    std::string mark, shown;
  } cases[] = {
      {"plain", "W1", "W1"},
      {"line breaks and a tab", "W\r\n1\tA\n", "W 1 A "},
      {"exactly the limit", forty, forty},
      {"kanji at the limit", kanji40, kanji40},
      {"one past the limit", forty + "X", std::string(39, 'W') + "…"},
      {"kanji past the limit", kanji40 + "壁", kanji40.substr(0, 39 * 3) + "…"},
      {"300 bytes", std::string(300, 'M'), std::string(39, 'M') + "…"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownName(c.mark), c.shown) << c.name;
    EXPECT_LE(Chars(ShownName(c.mark)), kShownNameChars) << c.name;
  }
  EXPECT_EQ(MemberIdentityText("1F", "W\n1", "0002", std::string(60, 'X')),
            "1F W 1（番号 0002 " + std::string(39, 'X') + "…）");
}

}  // namespace
