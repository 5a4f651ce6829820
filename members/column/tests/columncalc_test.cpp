// The column calculation on a project: the section of each floor by mark, floor and type (with
// and without the batch's copy of the sections), the run's floors from the rise floor up to the
// first floor without a mark, the failures, the classification and the code completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "members/column/columnapp.h"
#include "members/column/columncalc.h"
#include "members/column/tests/columnproject.h"
#include "members/common/testing/memberapptest.h"

namespace {
using namespace coltest;
using namespace membertest;

class ColumnCalcTest : public CMemberAppTest {
 protected:
  void Load() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }
  // A section row of `mark` for `floor` and `type`, numbered `number`.
  void Section(int number, const std::string& mark, int floor, int type) {
    CColumnBarSection s = coltest::Section(mark, 600, 22, 4);
    WritePartChain(fx.ProjectFolder(), number, PartChainOf(s, floor, type));
  }
  CColumnApp app;
};

TEST_F(ColumnCalcTest, FloorSectionsFollowTheirPrecedence) {
  Section(1, "A", 2, 1);
  Section(2, "A", 2, 2);
  Section(3, "B", 2, 1);
  Section(4, "B", 2, 0);
  Section(5, "C", 2, 0);
  Section(6, "C", -1, 0);
  Section(7, "D", 2, 1);
  Section(8, "D", -1, 0);
  Section(9, "e", 2, 0);
  Section(10, "C'1", -1, 0);
  Section(11, "F", 2, 2);
  Section(12, "g", 3, 0);
  Section(13, "G", -1, 0);
  Load();
  struct Case {
    std::string mark;
    int floor;
    int lower, upper;  // section numbers; 0: none found
  };
  const std::vector<Case> cases = {
      {"A", 2, 1, 2},      // foot and head sections
      {"B", 2, 4, 4},      // a foot section alone: the floor's general section for both halves
      {"C", 2, 5, 5},      // the floor's general section before the one of every floor
      {"C", 3, 6, 6},      // the section of every floor
      {"D", 2, 8, 8},      // a foot section alone, the section of every floor
      {"E", 2, 0, 0},      // a mark of other letter case is no match
      {"C'1", 5, 10, 10},  // a quote is part of the mark
      {"F", 2, 0, 0},      // a head section alone is no section
      {"G", 3, 13, 13},    // the floor's row of other case is skipped
      {"Z", 1, 0, 0},
  };
  for (bool preloaded : {false, true}) {
    CColumnCalc calc(app);
    if (preloaded) calc.PreloadSections();
    for (const Case& c : cases) {
      CColumnBarSection lower, upper;
      const bool found = calc.ReadFloorSections(c.mark, c.floor, &lower, &upper);
      EXPECT_EQ(found, c.lower != 0) << c.mark << " " << c.floor << " preloaded " << preloaded;
      if (!found) continue;
      EXPECT_EQ(lower.SectionNo, c.lower) << c.mark << " " << c.floor << " preloaded " << preloaded;
      EXPECT_EQ(upper.SectionNo, c.upper) << c.mark << " " << c.floor << " preloaded " << preloaded;
      EXPECT_EQ(lower.Mark, c.mark);
    }
  }
}

TEST_F(ColumnCalcTest, BarSectionCarriesTheColumnsOwnSubAndDiamondFields) {
  CPartChainRecord r;
  InitRecord(&r);
  r.Mark = "C1";
  r.Floor = -1;
  r.FMainPieceX = r.FMainPieceY = r.FMainPieceXX = r.FMainPieceYY = 3;
  r.SubMatrialIndex = 2;
  r.SubTypeIndex = 1;
  r.SubSize = 13;
  r.SubPitch = 300;
  r.SubPieceX = 1;
  r.SubPieceY = 2;
  r.SubHoopTypeListIndex = 1;
  r.DiaHoopTypeListIndex = 3;  // grade
  r.DiaMatrialIndex = 1;       // series
  r.DiaTypeIndex = 1;          // two half diagonals
  r.DiaSize = 10;
  r.DiaPitch = 200;
  CColumnBarSection s;
  CColumnCalc::MakeBarSection(r, &s);
  EXPECT_EQ(s.FloorText, "*");
  EXPECT_EQ(s.Main[2].Count, 8);
  EXPECT_EQ(s.SubSpareA, 2);
  EXPECT_EQ(s.SubKind, 1);
  EXPECT_EQ(s.SubCountY, 2);
  EXPECT_EQ(s.SubHookType, 1);
  EXPECT_EQ(s.DiaGrade, 3);
  EXPECT_EQ(s.DiaKind, 1);
  EXPECT_EQ(s.DiaHookType, 1);
  EXPECT_EQ(s.DiaSize, 10);
  EXPECT_EQ(s.DiaPitch, 200);
}

TEST_F(ColumnCalcTest, TheRunEndsAtTheFirstFloorWithoutAMark) {
  const CColumnRunInput three = WriteThreeFloorProject(fx.ProjectFolder());
  Load();
  CColumnCalc calc(app);
  auto run = [&](CColumnRunInput in, CProcDataArray& lines) {
    const CColumnCalcResult r = calc.Calculate(in, lines);
    EXPECT_TRUE(r.Ok()) << calc.FailureText(r);
  };
  CProcDataArray oneFloor, all, noRise, noMiddle;
  {
    CColumnRunInput in = three;
    in.ChainMark[1].clear();
    in.ChainMark[2].clear();
    run(in, oneFloor);
  }
  run(three, all);
  {
    CColumnRunInput in = three;
    in.ChainMark[0].clear();
    run(in, noRise);
  }
  {
    CColumnRunInput in = three;
    in.ChainMark[1].clear();
    run(in, noMiddle);
  }
  EXPECT_TRUE(noRise.empty());
  EXPECT_EQ(noMiddle, oneFloor);
  ASSERT_FALSE(oneFloor.empty());
  EXPECT_GT(all.size(), oneFloor.size());
  bool topFloor = false;
  for (const CProcDataRecord& l : all) topFloor = topFloor || l.FloorIndex == 2;
  EXPECT_TRUE(topFloor);
}

TEST_F(ColumnCalcTest, TheRunGivesTheEngineLinesOfItsSections) {
  const CColumnRunInput in = WriteThreeFloorProject(fx.ProjectFolder());
  Load();
  CColumnCalc calc(app);
  CSingleChainRecord stored;
  ASSERT_TRUE(LoadSingleChain(fx.ProjectFolder(), 1, &stored));
  CColumnRunInput built;
  CColumnCalc::BuildRunInput(stored, &built);
  EXPECT_EQ(built.ChainMark, in.ChainMark);
  EXPECT_EQ(built.ChainHeight, in.ChainHeight);
  EXPECT_EQ(built.GirderMark, in.GirderMark);
  EXPECT_EQ(built.GirderHeight, in.GirderHeight);
  EXPECT_EQ(built.GirderLevel, in.GirderLevel);
  CProcDataArray lines;
  ASSERT_TRUE(calc.Calculate(built, lines).Ok());
  EXPECT_EQ(lines, EngineLinesOfThreeFloorRun(app.m_ExtSettings));
  // A second calculation with the same object repeats the first.
  CProcDataArray again;
  ASSERT_TRUE(calc.Calculate(built, again).Ok());
  EXPECT_EQ(again, lines);
}

// One calculation object (as a batch holds it) gives every run the lines a fresh object gives
// it, whatever runs came before: taller or shorter, rising lower or higher, more or fewer bars.
TEST_F(ColumnCalcTest, EachRunIsCalculatedAsIfItWereTheFirst) {
  WriteThreeFloorProject(fx.ProjectFolder());
  Load();
  struct Case {
    int head;                         // rise floor
    std::vector<std::string> marks;  // the run's column marks from the rise floor up
  };
  const Case cases[] = {
      {1, {"C1", "C1", "C1", "C1", "C1", "C1", "C1", "C1"}},
      {4, {"C2", "C2"}},
      {3, {"C1", "C2", "C1"}},
      {2, {"C2"}},
      {1, {"C1", "C1", "C1", "C1", "C1", "C1", "C1", "C1"}},
      {7, {"C1", "C2", "C2", "C1"}},
  };
  CColumnCalc shared(app);
  for (const Case& c : cases) {
    CColumnRunInput in = MakeRun(12);
    in.HeadFloor = c.head;
    for (auto& m : in.ChainMark) m.clear();
    for (std::size_t k = 0; k < c.marks.size(); ++k)
      in.ChainMark[static_cast<std::size_t>(c.head - 1) + k] = c.marks[k];
    CProcDataArray afterOthers, alone;
    ASSERT_TRUE(shared.Calculate(in, afterOthers).Ok());
    CColumnCalc fresh(app);
    ASSERT_TRUE(fresh.Calculate(in, alone).Ok());
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(afterOthers, alone) << "rise floor " << c.head << ", " << c.marks.size() << " floors";
  }
}

TEST_F(ColumnCalcTest, FailuresAddNoLineAndNameTheirCause) {
  CColumnRunInput in = WriteThreeFloorProject(fx.ProjectFolder());
  Load();
  CColumnCalc calc(app);
  CProcDataArray lines(1);
  in.ChainMark[1] = "c1";  // other letter case: no section on floor 2
  CColumnCalcResult r = calc.Calculate(in, lines);
  EXPECT_EQ(r.Status, EColumnCalc::NoSection);
  EXPECT_EQ(r.Mark, "c1");
  EXPECT_EQ(r.Floor, 2);
  EXPECT_NE(calc.FailureText(r).find("c1"), std::string::npos);
  EXPECT_EQ(lines.size(), 1u);

  // Without a "[MethodChain]" row the calculation refuses.
  Project()->Exec("DELETE FROM [MethodChain]");
  CColumnCalc bare(app);
  EXPECT_FALSE(bare.HasChainMethod());
  r = bare.Calculate(WriteThreeFloorProject(fx.ProjectFolder(), 2, 0, false), lines);
  EXPECT_EQ(r.Status, EColumnCalc::NoChainMethod);
  EXPECT_EQ(bare.FailureText(r), "柱の一般仕様が登録されていません！");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ColumnCalcTest, ClassificationChoosesTheKindWithinItsRange) {
  const CColumnRunInput in = WriteThreeFloorProject(fx.ProjectFolder());
  Load();
  app.m_nPartCount = 2;
  app.m_Parts[0].Code = 1101;
  app.m_Parts[1].Code = 1102;
  struct Case {
    int classify, kind, from, to;
    bool chosen;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, 1, true},  {0, 1, 1, 1, false}, {1, 1, 2, 5, false},
      {1, 2, 1, 1, false},  // no such member kind
      {1, -1, 1, 1, false},
  };
  for (const Case& c : cases) {
    app.m_ExtSettings = CColumnExtSettings{};
    app.m_ExtSettings.ScrewBars = 1;  // threaded main bars: "ネジ" lines
    app.m_ExtSettings.ScrewBarsFromSize = 25;
    app.m_ExtSettings.Classify = c.classify;
    app.m_ExtSettings.ClassifyPart = c.kind;
    app.m_ExtSettings.ClassifyFrom = c.from;
    app.m_ExtSettings.ClassifyTo = c.to;
    CColumnCalc calc(app);
    CProcDataArray lines;
    ASSERT_TRUE(calc.Calculate(in, lines).Ok());
    ASSERT_FALSE(lines.empty());
    bool threaded = false;
    for (const CProcDataRecord& l : lines) {
      if (c.chosen) {
        EXPECT_EQ(l.PartCode, 1102);
      } else {
        EXPECT_TRUE(l.PartCode == 1004 || l.PartCode == 1904) << l.PartCode;
        threaded = threaded || l.PartCode == 1904;
      }
    }
    if (!c.chosen) {
      EXPECT_TRUE(threaded);
    }
    EXPECT_EQ(calc.MemberKind(1), c.chosen ? 1102 : 1004);
  }
}

TEST_F(ColumnCalcTest, CompletionGivesGradeAndSizeOfTheLinesSeries) {
  Load();
  CColumnCalc calc(app);
  CProcDataArray lines(3);
  lines[0].SizeCode = 13;
  lines[0].MatrialCode = -1;
  lines[0].MatrialTypeIndex = 0;
  lines[1].SizeCode = 13;
  lines[1].MatrialCode = -1;
  lines[1].MatrialTypeIndex = 1;
  lines[2].SizeCode = 22;
  lines[2].MatrialCode = 1003;
  lines[2].MatrialTypeIndex = 0;
  calc.CompleteCodes(lines);
  EXPECT_EQ(lines[0].MatrialCode, app.GetMatrialCodeForSize(13, 0));
  EXPECT_EQ(lines[0].SizeCode, app.GetSizeCodeInSeries(13, 0));
  EXPECT_EQ(lines[1].MatrialCode, 2001);
  EXPECT_EQ(lines[1].SizeCode, app.GetSizeCodeInSeries(13, 1));
  EXPECT_EQ(lines[2].MatrialCode, 1003);
  EXPECT_EQ(lines[2].SizeCode, app.GetSizeCodeInSeries(22, 0));
}

}  // namespace
