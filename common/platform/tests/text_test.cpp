#include "common/platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using rbtext::Cp932ToUtf8;
using rbtext::Utf8ToCp932;

struct CodecCase {
  const char* utf8;
  std::string cp932;
};

// Characters from each class CP932 holds: ASCII, hiragana, kanji, half-width katakana (one
// byte), the vendor rows (circled digits, IBM kanji) and the full-width tilde.
TEST(Cp932Codec, ConvertsBothWays) {
  const CodecCase cases[] = {
      {"ABC 123", "ABC 123"},
      {"あ", "\x82\xA0"},
      {"計算終了", "\x8C\x76\x8E\x5A\x8F\x49\x97\xB9"},
      {"ｱｲｳ", "\xB1\xB2\xB3"},
      {"①", "\x87\x40"},
      {"髙", "\xFB\xFC"},
      {"～", "\x81\x60"},
      {"梁構造計算", "\x97\xC0\x8D\x5C\x91\xA2\x8C\x76\x8E\x5A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
  }
}

// One bad character must not cost the rest of the text.
TEST(Cp932Codec, ReplacesWhatCannotBeConverted) {
  const CodecCase toCp932[] = {
      {"a\xF0\x9F\x98\x80" "b", "a?b"},          // emoji: not in CP932
      {"\xED\x95\x9C" "あ", "?\x82\xA0"},         // hangul
      {"x\xFFy", "x?y"},                          // byte that never starts UTF-8
      {"a\xE3\x81", "a??"},                       // character cut off at the end
  };
  for (const auto& c : toCp932) {
    SCOPED_TRACE(c.cp932);
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
  }
  EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\xEF\xBF\xBD");         // lead byte without its trail
  EXPECT_EQ(Cp932ToUtf8("\xA0z"), "\xEF\xBF\xBDz");         // byte undefined in CP932
}

TEST(Cp932Codec, LongTextsConvertWhole) {
  std::string utf8;
  for (int i = 0; i < 2000; ++i) utf8 += "鉄筋ｱA";
  std::string cp932 = Utf8ToCp932(utf8);
  EXPECT_EQ(cp932.size(), 2000u * 6);  // 2 + 2 + 1 + 1 bytes
  EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

struct TruncateCase {
  const char* text;
  std::size_t maxBytes;
  const char* expected;
  std::size_t length;  // CP932 length of the whole text
};

TEST(Cp932Length, MeasuresAndCutsAtCharacterBoundaries) {
  const TruncateCase cases[] = {
      {"あいう", 6, "あいう", 6},
      {"あいう", 5, "あい", 6},  // never half a character
      {"aあ", 2, "a", 3},
      {"ｱあ", 2, "ｱ", 3},       // half-width katakana is one byte
      {"ABC", 0, "", 3},
      {"", 10, "", 0},
      {"A\xF0\x9F\x98\x80" "B", 2, "A\xF0\x9F\x98\x80", 3},  // unconvertible counts as "?"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.maxBytes));
    EXPECT_EQ(rbtext::Cp932ByteLength(c.text), c.length);
    std::string cut = rbtext::TruncateToCp932Bytes(c.text, c.maxBytes);
    EXPECT_EQ(cut, c.expected);
    EXPECT_LE(rbtext::Cp932ByteLength(cut), c.maxBytes);
  }
}

// A 100-byte slot of the shared shape block: zero-filled, at most 99 text bytes, terminator kept.
TEST(Cp932Slot, FillsZeroesAndNeverWritesPastTheSlot) {
  struct Case {
    std::string text;
    std::size_t expectedBytes;
  };
  const Case cases[] = {
      {std::string(99, 'x'), 99},       // 99 bytes fit with the zero in the 100th
      {std::string(150, 'x'), 99},
      {[] { std::string s; for (int i = 0; i < 50; ++i) s += "筋"; return s; }(), 98},
      {"短い", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char buffer[102];
    std::memset(buffer, 0xCC, sizeof buffer);  // guard bytes on both sides
    char* slot = buffer + 1;
    rbtext::WriteCp932Slot(slot, 100, c.text);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0xCC);
    EXPECT_EQ(static_cast<unsigned char>(buffer[101]), 0xCC);
    EXPECT_EQ(std::strlen(slot), c.expectedBytes);
    for (std::size_t i = c.expectedBytes; i < 100; ++i) ASSERT_EQ(slot[i], 0) << i;
    std::string back = rbtext::ReadCp932Slot(slot, 100);
    EXPECT_EQ(back, rbtext::TruncateToCp932Bytes(c.text, 99));
  }
}

TEST(Cp932Slot, ReadStopsAtTheSlotEndWithoutTerminator) {
  char slot[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(rbtext::ReadCp932Slot(slot, sizeof slot), "abcd");
  EXPECT_EQ(rbtext::ReadCp932Slot(nullptr, 10), "");
}

// CP932 order differs from UTF-8 order (full-width "Ａ" sorts before kanji in CP932, after them
// in UTF-8) and compares bytes unsigned (half-width katakana 0xB1 after ASCII).
TEST(Cp932Compare, SortsByCp932BytesUnsigned) {
  std::vector<std::string> texts = {"ｱ", "亜", "あい", "Ａ", "あ", "A", ""};
  std::sort(texts.begin(), texts.end(), rbtext::Cp932Less());
  const std::vector<std::string> expected = {"", "A", "Ａ", "あ", "あい", "亜", "ｱ"};
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(rbtext::CompareCp932("あ", "あ"), 0);
  EXPECT_GT(rbtext::CompareCp932("あい", "あ"), 0);
  EXPECT_LT(rbtext::CompareCp932("Ａ", "亜"), 0);
}

TEST(Format, FormatsLikePrintfWithoutLengthLimit) {
  EXPECT_EQ(rbtext::Format("計算終了[%d]", 12), "計算終了[12]");
  EXPECT_EQ(rbtext::Format("起動中．．．加工形状のロード中[%04d]", 7),
            "起動中．．．加工形状のロード中[0007]");
  EXPECT_EQ(rbtext::Format("[%04d]", 12345), "[12345]");
  EXPECT_EQ(rbtext::Format("not found [%s]", "TallyRun.EXE"), "not found [TallyRun.EXE]");
  std::string longText(1000, 'z');
  EXPECT_EQ(rbtext::Format("<%s>", longText.c_str()), "<" + longText + ">");
  EXPECT_EQ(rbtext::Format("%s", ""), "");
}

TEST(IsNumericText, AcceptsOnlyAsciiDigits) {
  const std::pair<const char*, bool> cases[] = {
      {"0450", true}, {"7", true},     {"", false},   {"-5", false},  {"12A", false},
      {" 1", false},  {"1 ", false},   {"1.5", false}, {"１２", false},  // full-width digits
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(rbtext::IsNumericText(text), expected) << "\"" << text << "\"";
  }
}

TEST(OneLineText, TurnsEveryLineBreakAndControlCharacterIntoOneBlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"現場 A-1", "現場 A-1"},
      {"一行目\r\n二行目", "一行目 二行目"},
      {"a\nb\rc\r\rd", "a b c  d"},
      {"\r\n", " "},
      {std::string("x\0y", 3), "x y"},
      {"\t\x1A\x1B\x1F\x7F", "     "},
      {"end\r", "end "},
      // No byte of a multi-byte character is taken for a control character.
      {"\xC2\x85\xE2\x80\xA8ソ", "\xC2\x85\xE2\x80\xA8ソ"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(rbtext::OneLineText(text), expected);
    EXPECT_EQ(rbtext::IsOneLineText(text), text == expected) << text;
  }
}

TEST(IsWellFormedUtf8, RejectsCutStrayAndOverlongSequences) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"/data/現場", true},
      {"\xF0\x9F\x98\x80", true},  // four bytes
      {"\xE7\x8F", false},  // a character cut in two
      {"\x8C\xBB", false},  // CP932 bytes of a kanji
      {"\xC0\xAF", false},  // overlong "/"
      {"\xED\xA0\x80", false},  // a UTF-16 surrogate
      {"a\x80", false},  // a stray continuation byte
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(rbtext::IsWellFormedUtf8(text), expected) << ::testing::PrintToString(text);
}

}  // namespace
