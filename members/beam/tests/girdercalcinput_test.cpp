#include <gtest/gtest.h>

#include "members/beam/girdercalcinput.h"

namespace {

// Grid lines of a small project: X1..X3 named "1".."3", 6,000 mm apart; Y1 named "A".
std::string Name(int xy, int pos) {
  if (xy == 1 && pos >= 0 && pos < 3) return std::to_string(pos + 1);
  if (xy == 0 && pos == 0) return "A";
  return "";
}
std::int32_t Length(int xy, int pos) { return (xy == 1 && pos > 0 && pos < 3) ? 6000 : 0; }

TEST(GirderCalcInput, CountsSpansWithMarkAndLength) {
  CGirderCalcInput in;
  EXPECT_EQ(in.CountSpans(), 0);
  in.Spans[0].GirderMark = "G1";
  in.ColumnLines[0].SpanLength = 6000;
  EXPECT_EQ(in.CountSpans(), 1);
  // A mark without a length, and a length without a mark, do not count.
  in.Spans[1].GirderMark = "G1";
  in.ColumnLines[2].SpanLength = 5000;
  EXPECT_EQ(in.CountSpans(), 1);
  // The count includes entries after a gap; the engine then uses the first that many.
  in.Spans[3].GirderMark = "G2";
  in.ColumnLines[3].SpanLength = 4000;
  EXPECT_EQ(in.CountSpans(), 2);
}

TEST(GirderCalcInput, ResolvesGridReferences) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"X1", "1"}, {"x3", "3"}, {"Y1", "A"}, {"X4", "X4"},  // line without a name: as typed
      {"X0", "X0"}, {"X", "X"},                              // no number, too short
      {"Z1", "Z1"}, {"通り芯", "通り芯"}, {"", ""},
      {"X2a", "2"},                                          // the number at the start counts
      {"X99999999999", "X99999999999"},                      // far beyond the table: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveSpanName(c.text, Name), c.expected) << c.text;
}

TEST(GirderCalcInput, ComputesSpanLengthBetweenReferences) {
  const struct {
    const char* left;
    const char* right;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {"X1", "X2", 6000}, {"X1", "X3", 12000}, {"X2", "X1", 0},  // right not beyond left
      {"X1", "free", 0},                                        // not a reference: 0
      {"X1", "Y2", std::nullopt},                               // other direction: unchanged
      {"", "X2", std::nullopt}, {"A", "X2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ComputeSpanLength(c.left, c.right, Length), c.expected) << c.left << c.right;
}

}  // namespace
