/*
 * Runs the girder calculation over small made-up runs and compares a text dump of each result with
 * a stored expectation, then checks how the engine reports input it cannot finish. A builder fills
 * the fixture's section list and the run input, the fixture makes the engine, and Calculate
 * returns 1 for a finished run or 0 for a failed one. The sections are filled before Make(), and
 * the input is passed by address to Calculate. One engine may take several runs in turn, and each
 * run has to start free of the previous result and failure state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/platform/testing/expectedfile.h"
#include "members/beam/tests/girdertestdata.h"

namespace {
using namespace girdertest;

// The name serves both as the key of the expected result and as the suffix of the test name, so it
// has to be unique and made of letters, digits and underscores.
struct Scenario {
  const char* name;
  void (*build)(CGirderSectionList&, CGirderCalcInput&);
};

void OneSpan(CGirderSectionList& s, CGirderCalcInput& in) {
  s.Sections.push_back(Section("G1", -1, 400, 700, 4, 2, 4, 0));
  // A run of n spans needs n + 1 columns: span 0 lies between columns 0 and 1.
  SetSpan(in, 0, 8000, "G1");
  SetColumn(in, 0, 600);
  SetColumn(in, 1, 600);
}

void TwoSpans(CGirderSectionList& s, CGirderCalcInput& in) {
  s.Sections.push_back(Section("G1", -1, 400, 700, 4, 2, 4, 0));
  SetSpan(in, 0, 6000, "G1");
  SetSpan(in, 1, 7000, "G1");
  for (int c = 0; c < 3; ++c) SetColumn(in, c, 600);
}

void Cantilever(CGirderSectionList& s, CGirderCalcInput& in) {
  s.Sections.push_back(Section("G1", -1, 400, 700, 4, 2, 4, 0));
  SetSpan(in, 0, 2000, "G1");
  SetSpan(in, 1, 6000, "G1");
  SetColumn(in, 0, 0);  // free end
  SetColumn(in, 1, 600);
  SetColumn(in, 2, 600);
}

void Sections(CGirderSectionList& s, CGirderCalcInput& in) {
  // Span 1 uses a haunched section: 3 bars, deeper at its ends, so its bottom bars change slope.
  s.Sections.push_back(Section("G1", -1, 400, 700, 4, 2, 4, 0));
  auto g2 = Section("G2", -1, 400, 800, 3, 0, 3, 0);
  // The centre depth stays at 800, which leaves a step of 100 mm between the ends and the middle.
  g2.SizeY[0] = g2.SizeY[2] = 900;
  s.Sections.push_back(g2);
  SetSpan(in, 0, 6000, "G1");
  SetSpan(in, 1, 7000, "G2");
  for (int c = 0; c < 3; ++c) SetColumn(in, c, 600);
}

void FloorSections(CGirderSectionList& s, CGirderCalcInput& in) {
  // Span 0's mark has a section for floor 3 beside the one for every floor; span 1's mark only
  // one for every floor.
  s.Sections.push_back(Section("G3", -1, 300, 600, 2, 0, 2, 0, 19));
  // Differs from the general G3 record in size, bar count and last argument, and stands after it,
  // so a lookup that takes the first matching mark changes the dump.
  s.Sections.push_back(Section("G3", 3, 350, 650, 3, 0, 3, 0, 22));
  s.Sections.push_back(Section("G4", -1, 300, 600, 2, 0, 2, 0, 22));
  SetSpan(in, 0, 6000, "G3");
  SetSpan(in, 1, 6000, "G4");
  for (int c = 0; c < 3; ++c) SetColumn(in, c, 600);
  // Has to equal the floor of the second G3 record, or that record is never chosen and the
  // scenario no longer covers the preference.
  in.Floor = 3;
}

const Scenario kScenarios[] = {
    {"one_span", OneSpan},       {"two_spans", TwoSpans},        {"cantilever", Cantilever},
    {"slope_change", Sections},  {"floor_sections", FloorSections},
};

class GirderDump : public ::testing::TestWithParam<Scenario> {};

TEST_P(GirderDump, MatchesTheReviewedResultAndRepeats) {
  CEngineFixture f;
  CGirderCalcInput in = MakeRun();
  GetParam().build(f.sections, in);
  auto& e = f.Make();
  ASSERT_EQ(e.Calculate(&in), 1);
  // Kept as a copy, because the second Calculate replaces the result it was dumped from.
  const std::string first = e.Dump();
  CompareWithExpected(GetParam().name, first);
  // The same run again on the same engine: the previous result is discarded.
  ASSERT_EQ(e.Calculate(&in), 1);
  EXPECT_EQ(e.Dump(), first);
}

INSTANTIATE_TEST_SUITE_P(Runs, GirderDump, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GirderFailures, FullSegmentTableFailsTheRun) {
  CEngineFixture f;
  // 49 spans with four layers of 40 bars: more pieces than the table holds.
  auto s = Section("G1", -1, 400, 700, 40, 40, 40, 40);
  f.sections.Sections.push_back(s);
  CGirderCalcInput in = MakeRun();
  // 49 spans times 160 bars ask for 7,840 bars, span by span. The count checked below must stop
  // exactly at kMaxSegments, with nothing stored beyond it.
  for (int i = 0; i < 49; ++i) SetSpan(in, i, 4000, "G1");
  for (int c = 0; c <= 49; ++c) SetColumn(in, c, 600);
  auto& e = f.Make();
  EXPECT_EQ(e.Calculate(&in), 0);
  EXPECT_TRUE(e.TableOverflow());
  EXPECT_EQ(e.Failure(), CGirderCalcEngine::EFailure::TableFull);
  EXPECT_EQ(e.GetSegmentCount(), CGirderCalcEngine::kMaxSegments);
  // The engine stays usable for the next run.
  CGirderCalcInput small = MakeRun();
  // The fixture still holds the section with 160 bars. Over a single span these fit the table, so
  // the failure depends on the length of the run and not on the section alone.
  SetSpan(small, 0, 6000, "G1");
  SetColumn(small, 0, 600);
  SetColumn(small, 1, 600);
  EXPECT_EQ(e.Calculate(&small), 1);
  EXPECT_FALSE(e.TableOverflow());
  EXPECT_EQ(e.Failure(), CGirderCalcEngine::EFailure::None);
}

TEST(GirderFailures, MoreEndsThanTheListsHoldFailTheRun) {
  CEngineFixture f;
  f.sections.Sections.push_back(Section("G1", -1, 400, 700, 501, 0, 2, 0));
  CGirderCalcInput in = MakeRun();
  SetSpan(in, 0, 6000, "G1");
  SetColumn(in, 0, 600);
  SetColumn(in, 1, 600);
  auto& e = f.Make();
  EXPECT_EQ(e.Calculate(&in), 0);
  // The four helpers are also called directly, with the long list first, second or on both sides,
  // since a check on only one argument would let the other run past its list. Zero is the expected
  // answer in each case.
  const std::vector<int> many(501, 0), one(1, 0);
  EXPECT_EQ(e.BridgeGapEnds(many, one, 0), 0);
  EXPECT_EQ(e.BridgeAlignedEnds(one, many, 100, 100), 0);
  EXPECT_EQ(e.LinkNearEnds(many, many, 100), 0);
  EXPECT_EQ(e.BridgeNearEnds(one, many, 100, 600), 0);
}

TEST(GirderFailures, MissingSectionFailsTheRun) {
  CEngineFixture f;
  f.sections.Sections.push_back(Section("G1", -1, 400, 700, 2, 0, 2, 0));
  CGirderCalcInput in = MakeRun();
  SetSpan(in, 0, 6000, "G1");
  SetSpan(in, 1, 6000, "G2");
  for (int c = 0; c < 3; ++c) SetColumn(in, c, 600);
  auto& e = f.Make();
  EXPECT_EQ(e.Calculate(&in), 0);
  // Sections are loaded span by span, so the flags tell which span lacked its section: span 0
  // found G1, span 1 has no G2.
  EXPECT_TRUE(e.IsSectionLoaded(0));
  EXPECT_FALSE(e.IsSectionLoaded(1));
  // No section source at all.
  CGirderCalcEngine bare(girdertest::Setup(), nullptr, nullptr);
  EXPECT_EQ(bare.Calculate(&in), 0);
}

TEST(GirderFailures, ExtremeInputNeitherOverflowsNorCrashes) {
  CEngineFixture f;
  // 2,000,000,000 still fits a 32-bit int, whose limit is 2,147,483,647, but the sum of two such
  // values does not. Arithmetic on these inputs has to widen or clamp first.
  auto s = Section("G1", -1, 2000000000, 2000000000, 3, 0, 3, 0);
  // A pitch of 1 leaves a length divided by it as large as before, so the stirrup count is extreme
  // too before the tie count multiplies it.
  s.STPPitch[0] = s.STPPitch[1] = s.STPPitch[2] = 1;
  s.STPSubPiece[0] = s.STPSubPiece[1] = s.STPSubPiece[2] = 2000000000;
  f.sections.Sections.push_back(s);
  f.setup.CalcMethod[kJointFromChain] = 2000000000;
  CGirderCalcInput in = MakeRun();
  for (int i = 0; i < 3; ++i) SetSpan(in, i, 2000000000, "G1", -2000000000, -2000000000);
  for (int c = 0; c <= 3; ++c) SetColumn(in, c, 2000000000);
  // A negative part beside a column of the opposite sign makes a difference of 4,000,000,000,
  // which covers subtraction as well as addition.
  in.ColumnEnds[1].LeftPart = -2000000000;
  auto& e = f.Make();
  e.Calculate(&in);  // the result does not matter; the sanitizers watch the arithmetic
  SUCCEED();
}

}  // namespace
