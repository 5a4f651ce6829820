// A whole three-floor run compared with its reviewed result, and what must hold of any run:
// the scopes add up, a second calculation repeats the first, every code has a figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/db/shapedata.h"
#include "common/platform/testing/expectedfile.h"
#include "members/column/tests/columnfixture.h"

namespace {
using namespace coltest;

std::string Calculate(CColumnRunEngine& e, const CColumnRunInput& in, std::string* tables = nullptr) {
  CProcDataArray out;
  e.ResultLines = &out;
  FlagFloors(e, in);
  EXPECT_TRUE(RunColumn(e, in, tables));
  // The toolkit's line dump, with the joint and cut counts the main bars carry.
  const std::string lines = e.DumpLines();
  std::string dump;
  std::size_t from = 0;
  for (const CProcDataRecord& r : out) {
    const std::size_t end = lines.find('\n', from);
    dump += lines.substr(from, end - from) + " press " + std::to_string(r.PressJointCount) + " cut " +
            std::to_string(r.CutCount) + "\n";
    from = end + 1;
  }
  EXPECT_EQ(e.RefusedLines(), 0);
  e.ResultLines = nullptr;
  return dump;
}

TEST(ColumnRunDump, ThreeFloorRunMatchesTheReviewedResult) {
  CColumnRunEngine e;
  CColumnRunInput in;
  BuildRun(e, in);
  std::string tables;
  const std::string lines = Calculate(e, in, &tables);
  rbtest::CompareWithExpected("members/column/tests/expected", "run_three_floors", lines);
  rbtest::CompareWithExpected("members/column/tests/expected", "run_three_floors_tables", tables);

  // The same engine calculates the run again to the same lines and tables.
  std::string again;
  EXPECT_EQ(Calculate(e, in, &again), lines);
  EXPECT_EQ(again, tables);
}

TEST(ColumnRunDump, ScopesAddUpAndEveryCodeHasAFigure) {
  std::set<int> catalogue;
  for (const auto& s : BuiltInShapes(EShapeDataSet::kBarShapes)) catalogue.insert(s.CustomCode);
  auto run = [&](int scope, int threaded, int plates) {
    CColumnRunEngine e;
    CColumnRunInput in;
    BuildRun(e, in);
    CColumnExtSettings ext;
    ext.Scope = scope;
    ext.ScrewBars = threaded;
    ext.TopPlate = ext.MiddlePlate = plates;
    ext.TopAnchorL2 = plates;
    ext.PressWeldAt = plates;
    e.ApplySettings(ext);
    CProcDataArray out;
    e.ResultLines = &out;
    FlagFloors(e, in);
    RunColumn(e, in);
    for (const auto& r : out) EXPECT_TRUE(catalogue.count(r.TypeCode)) << r.TypeCode << " " << r.PartName;
    return out;
  };
  auto isMain = [](const CProcDataRecord& r) { return r.PartName.rfind("主筋", 0) == 0; };
  for (int plates : {0, 1}) {
    const auto all = run(0, 0, plates);
    const auto mainOnly = run(1, 0, plates);
    const auto others = run(2, 0, plates);
    std::vector<CProcDataRecord> expected, split = mainOnly;
    for (const auto& r : all)
      if (isMain(r)) expected.push_back(r);
    for (const auto& r : all)
      if (!isMain(r)) expected.push_back(r);
    split.insert(split.end(), others.begin(), others.end());
    EXPECT_EQ(split, expected) << plates;
    run(0, 1, plates);
  }
}

TEST(ColumnRunDump, AnEmptyMarkEndsTheRun) {
  CColumnRunEngine e;
  CColumnRunInput in;
  BuildRun(e, in);
  in.ChainMark[1].clear();
  const std::string cut = Calculate(e, in);
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.find("floor 2 "), std::string::npos);
  EXPECT_EQ(cut.find("floor 3 "), std::string::npos);
  // As if the run had one floor.
  CColumnRunEngine one;
  CColumnRunInput in1;
  BuildRun(one, in1);
  in1.ChainMark[1].clear();
  in1.ChainMark[2].clear();
  EXPECT_EQ(Calculate(one, in1), cut);

  // A rise floor without a mark calculates nothing.
  CColumnRunEngine none;
  CColumnRunInput in0;
  BuildRun(none, in0);
  in0.ChainMark[0].clear();
  EXPECT_EQ(Calculate(none, in0), "");
}

// Extreme values stay defined (run under the sanitizers): lengths are clamped, not overflowed.
TEST(ColumnRunDump, AbsurdInputStaysDefined) {
  CColumnRunEngine e;
  CColumnRunInput in;
  BuildRun(e, in);
  in.ChainHeight[0] = 2000000000;
  in.GirderLevel[1] = -2000000000;
  in.GirderHeight[2] = 2000000000;
  in.UnderAddLength = -2000000000;
  e.Settings.Chain.AnchorLengthM = 2000000000;
  e.Settings.Chain.HookRemain = 2000000000;
  e.Settings.Chain.UnderRemain = -2000000000;
  e.Sections[1].DiaPitch = 1;
  e.Sections[1].SubPitch = 1;
  CProcDataArray out;
  e.ResultLines = &out;
  FlagFloors(e, in);
  RunColumn(e, in);
  EXPECT_FALSE(out.empty());
}

// Every code the column engine can emit has a figure whose fields label each segment a line
// carries: runs that narrow and widen, welded and lapped, with every end option, both diamond
// kinds and both tie kinds of the auxiliary bars.
TEST(ColumnRunDump, EveryEmittedSegmentIsALabelledFieldOfItsFigure) {
  std::map<int, CShapeRecord> shapes;
  for (const auto& s : BuiltInShapes(EShapeDataSet::kBarShapes)) shapes[s.CustomCode] = s;
  std::set<int> emitted;
  for (int d : {19, 25}) {
    for (int option = 0; option < 6; ++option) {
      CColumnRunEngine e;
      FillSettings(e);
      CColumnExtSettings ext;
      ext.TopPlate = option == 1;
      ext.MiddlePlate = option == 1;
      ext.PlateFromSize = 19;
      ext.TopAnchorL2 = option == 2 || option == 3;
      ext.PressWeldAt = option == 3;
      ext.AlignToLowerLimit = option == 4;
      ext.JointMethod = option == 5;
      e.ApplySettings(ext);
      CColumnRunInput in = MakeRun(4);
      const int sides[4][2] = {{4, 5}, {5, 5}, {3, 3}, {4, 4}};
      for (int f = 0; f < 4; ++f) {
        for (int h = 0; h < 2; ++h) {
          CColumnBarSection s = Section("C1", 800 - 100 * f, d, sides[f][h]);
          s.DiaKind = 0;
          s.DiaSize = 10;
          s.DiaPitch = 200;
          s.DiaHookType = static_cast<std::int16_t>(f % 2);
          s.SubSize = 13;
          s.SubPitch = 300;
          s.SubCountX = 1;
          s.SubCountY = 1;
          s.SubHookType = static_cast<std::int16_t>(f % 2);
          s.Main[2] = {16, 3, 3, 3, 3, 12};
          e.Sections[static_cast<std::size_t>(2 * f + h)] = s;
        }
      }
      CProcDataArray out;
      e.ResultLines = &out;
      FlagFloors(e, in);
      RunColumn(e, in);
      for (const auto& r : out) {
        emitted.insert(r.TypeCode);
        auto it = shapes.find(r.TypeCode);
        ASSERT_NE(it, shapes.end()) << r.TypeCode << " " << r.PartName;
        for (int k = 0; k < 8; ++k) {
          if (r.PartLength[k] == 0) continue;
          ASSERT_LT(k, it->second.AvailablePoint) << r.TypeCode << " segment " << char('A' + k);
          const CShapeFieldRecord& field = it->second.Fields[static_cast<std::size_t>(k)];
          EXPECT_NE(field.Status, 0) << r.TypeCode << " segment " << char('A' + k);
          EXPECT_NE(field.TextSize, 0) << r.TypeCode << " segment " << char('A' + k);
        }
      }
    }
  }
  for (int code : {1002, 2007, 2025, 2028, 3053, 3113, 3121, 4721, 3071, 3074, 3081, 3084, 6001})
    EXPECT_TRUE(emitted.count(code)) << code;
}

}  // namespace
