#include <gtest/gtest.h>

#include "members/beam/tests/girdertestdata.h"

namespace {
using namespace girdertest;

struct SetupFixture : ::testing::Test {
  CEngineFixture f;
  CGirderCalcInput in = MakeRun();
  void SetUp() override { f.sections.Sections.push_back(Section("G1", -1, 400, 700, 2, 0, 2, 0)); }
  // One span of the given length between two 600 mm columns.
  CGirderCalcEngine& OneSpan(int length, int left = 600, int right = 600) {
    SetSpan(in, 0, length, "G1");
    SetColumn(in, 0, left);
    SetColumn(in, 1, right);
    return f.Make();
  }
};

TEST_F(SetupFixture, ZonesAndJointZonesByClearSpan) {
  // Clear span = length - 600; quarters; top joints in both end zones, bottom in the centre.
  const struct {
    int length;
    int topCount, bottomCount;
    int zones[3];
  } cases[] = {
      {2200, 0, 0, {400, 800, 400}},      // clear 1,600: no joint zones
      {2201, 2, 1, {400, 801, 400}},      // clear 1,601: joint zones
      {8000, 2, 1, {1850, 3700, 1850}},
  };
  for (const auto& c : cases) {
    auto& e = OneSpan(c.length);
    ASSERT_EQ(e.Calculate(&in), 1);
    const CSpanWork& w = *e.GetSpanWork(0);
    EXPECT_EQ(w[4], c.length - 600) << c.length;
    EXPECT_EQ(w[16], c.topCount) << c.length;
    EXPECT_EQ(w[25], c.bottomCount) << c.length;
    EXPECT_EQ(w[5], c.zones[0]);
    EXPECT_EQ(w[6], c.zones[1]);
    EXPECT_EQ(w[7], c.zones[2]);
    EXPECT_EQ(w[10], 300 + c.zones[0]);
  }
}

TEST_F(SetupFixture, JointZonePositionsByType) {
  // Clear span 6,000 from x = 300; quarters 1,500 / 3,000 / 1,500; depth 700.
  using namespace GirderMethodPos;
  const int H = static_cast<int>((6000.0 - 1400) / 6000 * 700);  // 536
  const struct {
    int type;
    int count;
    int z[4];
  } top[] = {
      {0, 2, {400, 1800, 4800, 6200}},          // end zones, at least 100 from the faces
      {1, 1, {1800, 4800, 0, 0}},               // centre
      {2, 2, {1050, 1800, 4800, 5550}},         // 750 next to the centre zone
      {3, 1, {1800, 4800, 0, 0}},
      {4, 2, {1000, 1800 + H, 4800 - H, 5600}},  // less the depth
      {5, 1, {1800 + H, 4800 - H, 0, 0}},
  };
  for (const auto& c : top) {
    f.setup.GirderMethod[GJUI0] = c.type;
    auto& e = OneSpan(6600);
    ASSERT_EQ(e.Calculate(&in), 1);
    const CSpanWork& w = *e.GetSpanWork(0);
    EXPECT_EQ(w[16], c.count) << c.type;
    for (int q = 0; q < 4; ++q) EXPECT_EQ(w[17 + q], c.z[q]) << "type " << c.type << " value " << q;
  }
}

TEST_F(SetupFixture, CantileverSpansHaveTwoZones) {
  const struct {
    int left, right;
    int zones[3];
    int part0, part1;
    const char* word0;
    const char* word1;
  } cases[] = {
      {0, 0, {500, 1000, 0}, 0, 0, "全断面", "全断面"},      // no support at either end
      {0, 600, {500, 1000, 0}, 0, 0, "全断面", "全断面"},    // free at the left
      {600, 0, {1000, 500, 0}, 0, 0, "全断面", "全断面"},    // a single span free at the right
  };
  // A section with only part 0.
  f.sections.Sections[0].SizeX[1] = f.sections.Sections[0].SizeX[2] = 0;
  for (const auto& c : cases) {
    auto& e = OneSpan(1500 + (c.left + c.right) / 2, c.left, c.right);
    ASSERT_EQ(e.Calculate(&in), 1);
    const CSpanWork& w = *e.GetSpanWork(0);
    EXPECT_EQ(w[15], 1);
    EXPECT_EQ(w[8], 2);
    EXPECT_EQ(w[16] + w[25], 0);  // a cantilever has no joint zones
    EXPECT_EQ(w[5], c.zones[0]) << c.left << "/" << c.right;
    EXPECT_EQ(w[6], c.zones[1]);
    EXPECT_EQ(w[7], 0);
    EXPECT_EQ(w[12], 0);
    EXPECT_EQ(w.Zone(0)[kZPart], c.part0);
    EXPECT_EQ(w.ZoneText(0), c.word0);
    EXPECT_EQ(w.ZoneText(1), c.word1);
  }
}

TEST_F(SetupFixture, SectionLookupByFloor) {
  f.sections.Sections.push_back(Section("G1", 3, 500, 900, 2, 0, 2, 0));
  auto& e = OneSpan(6000);
  in.Floor = 3;
  ASSERT_EQ(e.Calculate(&in), 1);
  EXPECT_EQ(in.Spans[0].Width, 500);  // the floor's own section
  in.Floor = 5;
  ASSERT_EQ(e.Calculate(&in), 1);
  EXPECT_EQ(in.Spans[0].Width, 400);  // the one for every floor
  in.Spans[0].GirderMark = "g1";      // marks are compared exactly
  EXPECT_EQ(e.Calculate(&in), 0);
  // A mark that exists only for another floor.
  f.sections.Sections.push_back(Section("G9", 2, 500, 900, 2, 0, 2, 0));
  in.Spans[0].GirderMark = "G9";
  EXPECT_EQ(e.Calculate(&in), 0);
  EXPECT_FALSE(e.IsSectionLoaded(0));
  // The failure names the span whose section is missing, for the user's message.
  EXPECT_EQ(e.Failure(), CGirderCalcEngine::EFailure::NoSection);
  EXPECT_EQ(e.FailedSpan(), 0);
}

TEST_F(SetupFixture, SpanCountLimits) {
  auto& e = f.Make();
  CGirderCalcInput none = MakeRun();
  EXPECT_EQ(e.Calculate(&none), 1);  // no span: calculated, nothing made
  EXPECT_EQ(e.GetSegmentCount(), 0);
  EXPECT_EQ(e.Calculate(nullptr), 0);
  EXPECT_EQ(e.Failure(), CGirderCalcEngine::EFailure::NoInput);

  for (int n : {49, 50}) {
    CGirderCalcInput run = MakeRun();
    for (int i = 0; i < n; ++i) SetSpan(run, i, 3000, "G1");
    for (int i = 0; i <= n; ++i) SetColumn(run, i, 400);
    EXPECT_EQ(e.Calculate(&run), n == 49 ? 1 : 0) << n;
    EXPECT_EQ(e.GetSpanCount(), n == 49 ? 49 : 0);
    EXPECT_EQ(e.Failure(), n == 49 ? CGirderCalcEngine::EFailure::None
                                   : CGirderCalcEngine::EFailure::TooManySpans);
  }
}

TEST_F(SetupFixture, EndStateFromTheEndFlags) {
  const struct {
    int type, left, right, state;
  } cases[] = {
      {2, 1, 1, 1}, {2, 1, 0, 2}, {2, 0, 1, 3}, {2, 0, 0, 0},
      {0, 1, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    f.sections.Sections[0].Type = c.type;
    auto& e = OneSpan(6000);
    SetColumn(in, 0, 600, c.left);
    SetColumn(in, 1, 600, c.right);
    ASSERT_EQ(e.Calculate(&in), 1);
    EXPECT_EQ((*e.GetSpanWork(0))[14], c.state) << c.type << c.left << c.right;
  }
}

TEST_F(SetupFixture, SectionPartsByPositionWordsAndLayout) {
  // Three spans; the section has three different widths so the part is visible.
  auto& s = f.sections.Sections[0];
  s.SizeX[0] = 400;
  s.SizeX[1] = 450;
  s.SizeX[2] = 500;
  auto& e = f.Make();
  for (int i = 0; i < 3; ++i) SetSpan(in, i, 6000, "G1");
  for (int i = 0; i <= 3; ++i) SetColumn(in, i, 600);
  in.ColumnLines[1].GridName = "2";

  // Default rules: outer end -> part 2 "外端", inner end -> part 0 "内端", centre -> part 1.
  ASSERT_EQ(e.Calculate(&in), 1);
  EXPECT_EQ(e.GetSpanWork(0)->Zone(0)[kZPart], 2);
  EXPECT_EQ(e.GetSpanWork(0)->ZoneText(0), "外端");
  EXPECT_EQ(e.GetSpanWork(0)->Zone(2)[kZPart], 0);
  EXPECT_EQ(e.GetSpanWork(0)->ZoneText(2), "内端");
  EXPECT_EQ(e.GetSpanWork(1)->Zone(1)[kZPart], 1);

  // Layout 3 takes the positions in reverse order: part 0 is position 2.
  s.StatusType = 3;
  ASSERT_EQ(e.Calculate(&in), 1);
  EXPECT_EQ(e.GetSpanSection(0)->Parts[0].Width, 500);
  EXPECT_EQ(e.GetSpanSection(0)->Parts[2].Width, 400);

  // Layout 6: position texts; a grid name chooses at once, "他" is the fallback.
  s.StatusType = 6;
  s.PartStr[0] = "2通り,外端";
  s.PartStr[1] = "中央";
  s.PartStr[2] = "他";
  ASSERT_EQ(e.Calculate(&in), 1);
  EXPECT_EQ(e.GetSpanWork(0)->Zone(2)[kZPart], 0);  // column line 1 is "2"
  EXPECT_EQ(e.GetSpanWork(0)->ZoneText(2), "2通り");
  EXPECT_EQ(e.GetSpanWork(1)->Zone(0)[kZPart], 0);
  EXPECT_EQ(e.GetSpanWork(0)->Zone(0)[kZPart], 0);  // outer end: the word "外端"
  EXPECT_EQ(e.GetSpanWork(1)->Zone(2)[kZPart], 2);  // inner end without a word: fallback
  EXPECT_EQ(e.GetSpanWork(1)->ZoneText(2), "他");
  EXPECT_EQ(e.GetSpanWork(1)->Zone(1)[kZPart], 1);  // "中央"
}

TEST_F(SetupFixture, JointZonesByGirderKindAndButtJoints) {
  // Clear span 7,400 from x = 300: quarters 1,850 / 3,700 / 1,850, boundaries 2,150 and 5,850,
  // right face 7,700. Foundation girders (kinds 0, 1) take their counts from the joint code of
  // their end state and pair the 750 mm zones next to the centre zone.
  using namespace GirderMethodPos;
  const struct {
    int kind, flags, code1, code2, topType, bottomType, butt;
    int top, topZ[4];
    int bottom, bottomZ[4];
  } cases[] = {
      // End state 1 (no end flag): code 2 = top 2, bottom 1; a single type-2 zone becomes two.
      {0, 0, 0, 2, 2, 2, 0, 2, {1400, 2150, 5850, 6600}, 2, {2150, 2900, 5100, 5850}},
      // End state 0 (both flags): code 0 = top 1, bottom 1.
      {0, 1, 0, 2, 2, 1, 0, 2, {2150, 2900, 5100, 5850}, 1, {2150, 5850, 0, 0}},
      // Kind 2 with butt joints: 1,200 .. 1,950 from each face.
      {2, 0, 0, 0, 2, 2, 1, 2, {1500, 2250, 5750, 6500}, 2, {1500, 2250, 5750, 6500}},
      {2, 0, 0, 0, 2, 3, 2, 2, {1500, 2250, 5750, 6500}, 1, {2150, 5850, 0, 0}},
      // Kind 3 ignores the butt option: the end zones, at least 100 from the faces.
      {3, 0, 0, 0, 2, 2, 1, 2, {400, 2150, 5850, 7600}, 2, {400, 2150, 5850, 7600}},
  };
  for (const auto& c : cases) {
    f.sections.Sections[0].Type = c.kind;
    f.setup.FoundationMethod[BJSNo1I0] = c.code1;
    f.setup.FoundationMethod[BJSNo2I0] = c.code2;
    f.setup.GirderMethod[GJUI0] = c.topType;
    f.setup.GirderMethod[GJLI0] = c.bottomType;
    f.setup.Options.MainJointMode = c.butt;
    auto& e = OneSpan(8000);
    SetColumn(in, 0, 600, c.flags);
    SetColumn(in, 1, 600, c.flags);
    ASSERT_EQ(e.Calculate(&in), 1);
    const CSpanWork& w = *e.GetSpanWork(0);
    const std::string tag = "kind " + std::to_string(c.kind) + " types " + std::to_string(c.topType) + "/" +
                            std::to_string(c.bottomType);
    EXPECT_EQ(w[16], c.top) << tag;
    EXPECT_EQ(w[25], c.bottom) << tag;
    for (int q = 0; q < 4; ++q) {
      EXPECT_EQ(w[17 + q], c.topZ[q]) << tag << " top value " << q;
      EXPECT_EQ(w[26 + q], c.bottomZ[q]) << tag << " bottom value " << q;
    }
  }
}

}  // namespace
