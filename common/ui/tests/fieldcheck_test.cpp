/*
 * Runs typed texts through the field parsers and the checks built for input fields, with no dialog
 * or database involved. The parsers answer with an optional value; the checks answer with a result
 * that carries the message for the user and hand the number back through a pointer. Several tests
 * therefore start that number at a marker value and look at it again after a refusal.
 */
#include "common/ui/fieldcheck.h"

#include <gtest/gtest.h>

#include <optional>

namespace rbui {
namespace {

// An empty value means the text must be refused, which keeps a refusal distinct from a valid 0.
struct IntCase {
  const char* text;
  std::optional<std::int32_t> value;
};

TEST(FieldCheck, ParsesIntegersAsTyped) {
  // The lowest value is written as a subtraction because 2147483648 does not fit an int literal.
  // The texts one past the top and in full-width digits must both be refused.
  const IntCase cases[] = {
      {"0", 0},           {"450", 450},           {" 12 ", 12},         {"-5", -5},
      {"+7", 7},          {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"", std::nullopt}, {"  ", std::nullopt},   {"-", std::nullopt},  {"12A", std::nullopt},
      {"1 2", std::nullopt}, {"1.5", std::nullopt}, {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},     {"１２", std::nullopt},
  };
  for (const IntCase& c : cases) EXPECT_EQ(ParseIntText(c.text), c.value) << '"' << c.text << '"';
}

TEST(FieldCheck, ParsesDecimalsAndRejectsNonNumbers) {
  EXPECT_EQ(ParseRealText("1.5"), 1.5);
  EXPECT_EQ(ParseRealText(" -0.25 "), -0.25);
  EXPECT_EQ(ParseRealText("1e3"), 1000.0);
  // C's strtod would take inf, nan and 0x10, and 1e999 overflows a double, so these texts pin down
  // a stricter rule.
  for (const char* bad : {"", "abc", "1.5x", "inf", "nan", "0x10", "1e999"})
    EXPECT_FALSE(ParseRealText(bad).has_value()) << bad;
}

TEST(FieldCheck, IntegerFieldGivesTheStandardMessages) {
  // None of the texts below spells 77, so finding it unchanged later shows that no refused call
  // stored anything.
  std::int32_t value = 77;
  EXPECT_EQ(CheckIntField("abc", 1, 99, &value).message, "整数を入力してください。");
  EXPECT_EQ(CheckIntField("100", 1, 99, &value).message,
            "1 から 99 までの整数を入力してください。");
  EXPECT_EQ(CheckIntField("0", 1, 99, &value).message,
            "1 から 99 までの整数を入力してください。");
  // Digits past what a number holds are out of the range too, and told so.
  for (const char* huge : {"2147483648", "-99999999999", "+99999999999"})
    EXPECT_EQ(CheckIntField(huge, 1, 99, &value).message,
              "1 から 99 までの整数を入力してください。")
        << huge;
  // Without bounds there is no range to name, so an oversized number gets the plain integer
  // message.
  EXPECT_EQ(CheckIntField("2147483648", &value).message, "整数を入力してください。");
  EXPECT_EQ(value, 77) << "a rejected field leaves the value alone";
  EXPECT_TRUE(CheckIntField(" 99", 1, 99, &value).Ok());
  EXPECT_EQ(value, 99);
}

TEST(FieldCheck, SectionFloorTakesStarOrZeroToFifty) {
  struct Case {
    const char* text;
    std::optional<int> floor;
  };
  // The star yields -1, yet a typed -1 is refused, so that value can only come from the star.
  const Case cases[] = {{"*", -1}, {" * ", -1}, {"0", 0}, {"50", 50}, {" 7", 7},
                        {"51", std::nullopt}, {"-1", std::nullopt}, {"abc", std::nullopt},
                        {"", std::nullopt}, {"**", std::nullopt}, {"3a", std::nullopt}};
  for (const Case& c : cases) {
    // 99 lies outside every accepted result, so an unwanted write would show.
    int floor = 99;
    CFieldResult result = CheckSectionFloorField(c.text, &floor);
    EXPECT_EQ(result.Ok(), c.floor.has_value()) << c.text;
    if (c.floor) { EXPECT_EQ(floor, *c.floor) << c.text; }
    else {
      EXPECT_EQ(floor, 99) << c.text << ": a refused floor leaves the value alone";
      EXPECT_EQ(result.message, kMsgSectionFloor);
    }
  }
}

TEST(FieldCheck, DecimalFieldRangeMessageShowsBoundsPlainly) {
  double value = 0;
  EXPECT_EQ(CheckRealField("x", 0.5, 9.5, &value).message, "数値を入力してください。");
  EXPECT_EQ(CheckRealField("10", 0.5, 9.5, &value).message,
            "0.5 から 9.5 までの数値を入力してください。");
  EXPECT_EQ(CheckRealField("100", 0, 99, &value).message,
            "0 から 99 までの数値を入力してください。");
  // The upper bound itself is accepted; 9.5 is exact in binary, so comparing with equality is
  // sound.
  EXPECT_TRUE(CheckRealField("9.5", 0.5, 9.5, &value).Ok());
  EXPECT_EQ(value, 9.5);
}

TEST(FieldCheck, TextLimitCountsCp932Bytes) {
  // 現場 takes 2 x 2 = 4 bytes in CP932 and just fits, and one more A makes 5. Counting UTF-8 bytes
  // would give 6 for 現場 and refuse it.
  EXPECT_TRUE(CheckTextField("ABCD", 4).Ok());
  EXPECT_TRUE(CheckTextField("現場", 4).Ok());        // two double-byte characters
  EXPECT_FALSE(CheckTextField("現場A", 4).Ok());
  EXPECT_TRUE(CheckTextField("ｱｲｳｴ", 4).Ok());        // half-width katakana: one byte each
  EXPECT_EQ(CheckTextField("ABCDE", 4).message, "4 文字（半角）以内で入力してください。");
}

}  // namespace
}  // namespace rbui
