#include "common/platform/dashedline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Segment = std::array<int, 4>;

class CRecordingSink : public rbprint::IDashLineSink {
 public:
  void DrawSegment(int x1, int y1, int x2, int y2) override {
    segments.push_back({x1, y1, x2, y2});
  }
  std::vector<Segment> segments;
};

struct DashCase {
  std::string name;
  int x1, y1, x2, y2, pitch;
  std::vector<Segment> expected;
};

std::vector<Segment> Horizontal0To100() {
  std::vector<Segment> out;
  for (int x = 0; x <= 84; x += 12) out.push_back({x, 0, x + 6, 0});
  out.push_back({96, 0, 100, 0});  // cut at the end point
  return out;
}

std::vector<Segment> Vertical100To0() {
  std::vector<Segment> out;
  for (int y = 100; y >= 16; y -= 12) out.push_back({0, y, 0, y - 6});
  out.push_back({0, 4, 0, 0});
  return out;
}

std::vector<Segment> Horizontal0To96() {
  std::vector<Segment> out;
  for (int x = 0; x <= 84; x += 12) out.push_back({x, 0, x + 6, 0});
  return out;
}

class DashedLineTest : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashedLineTest, DrawsTheExpectedDashes) {
  const DashCase& c = GetParam();
  CRecordingSink sink;
  rbprint::DrawDashedLine(&sink, c.x1, c.y1, c.x2, c.y2, c.pitch);
  EXPECT_EQ(sink.segments, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashedLineTest,
    ::testing::Values(
        DashCase{"HorizontalPitch12", 0, 0, 100, 0, 12, Horizontal0To100()},
        DashCase{"VerticalUpwards", 0, 100, 0, 0, 12, Vertical100To0()},
        // The same dashes when the horizontal line is drawn from right to left.
        DashCase{"HorizontalLeftwards", 100, 0, 0, 0, 12,
                 {{100, 0, 94, 0}, {88, 0, 82, 0}, {76, 0, 70, 0}, {64, 0, 58, 0},
                  {52, 0, 46, 0}, {40, 0, 34, 0}, {28, 0, 22, 0}, {16, 0, 10, 0},
                  {4, 0, 0, 0}}},
        // A length that is a whole number of pitches ends with a full gap, not a dot.
        DashCase{"ExactMultiple", 0, 0, 96, 0, 12, Horizontal0To96()},
        DashCase{"Sloped", 0, 0, 30, 40, 10,
                 {{0, 0, 3, 4}, {6, 8, 9, 12}, {12, 16, 15, 20}, {18, 24, 21, 28},
                  {24, 32, 27, 36}}},
        DashCase{"ShorterThanHalfAPitch", 10, 5, 13, 5, 12, {{10, 5, 13, 5}}},
        DashCase{"PitchZero", 0, 0, 100, 0, 0, {}},
        DashCase{"PitchNegative", 0, 0, 100, 0, -3, {}},
        // Both end points the same: no direction, nothing drawn.
        DashCase{"ZeroLength", 50, 50, 50, 50, 12, {}}),
    [](const auto& info) { return info.param.name; });

TEST(DashedLine, NullSinkIsIgnored) {
  rbprint::DrawDashedLine(nullptr, 0, 0, 100, 0, 12);  // must not crash
}

// Sloped lines in every direction: the dashes start at the first end point, there are at most
// ceil(length / pitch) of them, and every dash end stays on the segment (within the truncation
// of one unit), also far from the start where truncated steps would have drifted off the line.
TEST(DashedLine, SlopedLinesStayOnTheSegment) {
  const std::vector<std::array<int, 4>> lines = {
      {0, 0, 173, 61}, {173, 61, 0, 0}, {0, 61, 173, 0}, {-50, -20, 30, 90}, {7, 300, 9, -2}};
  for (const auto& l : lines) {
    for (int pitch : {5, 12, 40}) {
      SCOPED_TRACE(::testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]
                                        << " pitch " << pitch);
      CRecordingSink sink;
      rbprint::DrawDashedLine(&sink, l[0], l[1], l[2], l[3], pitch);
      ASSERT_FALSE(sink.segments.empty());
      EXPECT_EQ(sink.segments.front()[0], l[0]);
      EXPECT_EQ(sink.segments.front()[1], l[1]);
      const double dx = l[2] - l[0], dy = l[3] - l[1];
      const double length = std::hypot(dx, dy);
      EXPECT_LE(sink.segments.size(), static_cast<size_t>(std::ceil(length / pitch)));
      for (const Segment& s : sink.segments) {
        for (int i : {0, 2}) {
          const double t = ((s[i] - l[0]) * dx + (s[i + 1] - l[1]) * dy) / (length * length);
          const double offLine = std::fabs((s[i] - l[0]) * dy - (s[i + 1] - l[1]) * dx) / length;
          EXPECT_GE(t, -1e-9);
          EXPECT_LE(t, 1 + 1e-9);
          EXPECT_LE(offLine, 1.5);
        }
      }
    }
  }
}

}  // namespace
