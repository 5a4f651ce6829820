// The footing-column calculation over a project: the section found by mark and floor, the net
// height every generator gets, the circular section's bar count, the codes the lines carry,
// the member kind of the extension settings, and the three failures that leave no line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "members/common/testing/memberapptest.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalcalc.h"
#include "members/pier/tests/pedestalproject.h"
#include "common/db/testing/filledcolumns.h"

namespace {
using namespace membertest;
using namespace piertest;

class PedestalCalcTest : public CMemberAppTest {
 protected:
  void SetUp() override {
    // Diameters of every size take the grade at index 1 ("SD295B", 1002).
    Project()->Exec("INSERT INTO [MethodGeneral] ([m_Siz00], [m_MatrialIndex00]) VALUES (0, 1)");
    dbtest::FillEveryTableAsWritten(*Project());
    WriteSection(fx.ProjectFolder(), 1, ColumnSection("P1", -1, 0, 22));
    WriteSection(fx.ProjectFolder(), 2, ColumnSection("P1", 3, 1, 25));
  }
  void Load() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }
  // Calculates and completes the codes as "計算" does.
  CProcDataArray Calculate(CPedestalCalc& calc, const CSingleBaseChainRecord& row) {
    CProcDataArray lines;
    EXPECT_EQ(calc.Calculate(row, lines), EPedestalCalc::Calculated);
    calc.CompleteCodes(lines);
    return lines;
  }
  static const CProcDataRecord* Find(const CProcDataArray& lines, const std::string& name) {
    for (const auto& l : lines)
      if (l.PartName == name) return &l;
    return nullptr;
  }

  CPedestalApp app;
};

TEST_F(PedestalCalcTest, FloorSectionNetHeightAndCodes) {
  WriteChainMethod(fx.ProjectFolder());
  Load();
  CPedestalCalc calc(app);
  EXPECT_TRUE(calc.HasChainMethod());
  EXPECT_EQ(calc.StdSpace(), 50);

  const CProcDataArray lines = Calculate(calc, Registration(1, "P1", 3));
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.PartCode, kPedestalPartCode) << l.PartName;
    EXPECT_EQ(l.FloorIndex, 3);
    EXPECT_EQ(l.Mark, "P1");
    EXPECT_EQ(l.Group, "X1-Y1");
  }
  // The floor-3 section (D25), not the one of every floor (D22). Net 1500 - 60 - 100 = 1340.
  const CProcDataRecord* main = Find(lines, "主筋");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->TypeCode, 3113);
  EXPECT_EQ(main->SizeCode, 1005);      // D25
  EXPECT_EQ(main->MatrialCode, 1003);   // grade index 3 of the section
  EXPECT_EQ(main->Piece, 12);
  EXPECT_EQ(main->PartLength[0], 1340);
  EXPECT_EQ(main->PartLength[1], 375);  // 15d above 150
  EXPECT_EQ(main->PartLength[2], 300);  // 12d
  // round(1340 / 100) + 1 levels of hoops and ties.
  const CProcDataRecord* hoop = Find(lines, "帯筋 立上");
  ASSERT_NE(hoop, nullptr);
  EXPECT_EQ(hoop->Piece, 14);
  EXPECT_EQ(hoop->SizeCode, 1001);  // D13
  EXPECT_EQ(hoop->MatrialCode, 1001);
  const CProcDataRecord* tie = Find(lines, "拘束筋");
  ASSERT_NE(tie, nullptr);
  EXPECT_EQ(tie->Piece, 28);
  EXPECT_EQ(tie->SizeCode, 1000);  // D10
  // The top hoops carry no grade of their own: the diameter ranges give it.
  const CProcDataRecord* top = Find(lines, "帯筋(ﾄｯﾌﾟ)");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->MatrialCode, 1002);
  EXPECT_EQ(top->SizeCode, 1001);
  EXPECT_EQ(top->Piece, 2);

  // Another floor takes the section of every floor.
  const CProcDataArray other = Calculate(calc, Registration(2, "P1", 2));
  ASSERT_FALSE(other.empty());
  EXPECT_EQ(Find(other, "主筋")->SizeCode, 1004);  // D22
}

TEST_F(PedestalCalcTest, CircularSectionTakesTheCountOfSideY) {
  WriteChainMethod(fx.ProjectFolder());
  CPartChainRecord circle = ColumnSection("C1", -1, 0, 22);
  circle.Circle = 1;
  circle.MainPieceY = 8;  // MainCount would be 4 + 8 + 4 + 4 - 4 = 16
  WriteSection(fx.ProjectFolder(), 3, circle);
  Load();
  CPedestalCalc calc(app);
  const CProcDataArray lines = Calculate(calc, Registration(1, "C1", 1));
  int mainBars = 0;
  for (const auto& l : lines)
    if (l.PartName == "主筋") mainBars += l.Piece;
  EXPECT_EQ(mainBars, 8);
}

// The top hoops are emitted without a grade: whatever the series of their hoop block, the
// diameter ranges give their grade and their size is the "D" size of their diameter. Top hoops
// under a block of series "U" get neither "U" codes nor sizes no master holds ("U16").
TEST_F(PedestalCalcTest, TopHoopsTakeTheGradeOfTheirDiameterUnderEveryHoopSeries) {
  WriteChainMethod(fx.ProjectFolder());
  struct Series {
    int index;
    const char* mark;
    int hoopGrade, hoopSize;  // the stamped codes of the block's D13 hoops
  };
  const Series series[] = {{0, "PD", 1001, 1001}, {1, "PU", 2001, 2004}, {2, "PS", 3001, 3003}};
  struct Top {
    int diameter, size;
  };
  const Top tops[] = {{10, 1000}, {13, 1001}, {16, 1002}};
  int section = 3;
  for (const Series& s : series)
    WriteSection(fx.ProjectFolder(), section++, ColumnSection(s.mark, -1, 0, 22, 0, s.index));
  Load();
  CPedestalCalc calc(app);
  for (const Series& s : series)
    for (const Top& t : tops) {
      SCOPED_TRACE(testing::Message() << s.mark << " D" << t.diameter);
      CSingleBaseChainRecord row = Registration(1, s.mark, 1);
      row.TopSize = t.diameter;
      const CProcDataArray lines = Calculate(calc, row);
      const CProcDataRecord* top = Find(lines, "帯筋(ﾄｯﾌﾟ)");
      ASSERT_NE(top, nullptr);
      EXPECT_EQ(top->MatrialCode, 1002);  // "SD295B", the grade the ranges give every diameter
      EXPECT_EQ(top->SizeCode, t.size);
      const CProcDataRecord* hoop = Find(lines, "帯筋 立上");
      ASSERT_NE(hoop, nullptr);
      EXPECT_EQ(hoop->MatrialCode, s.hoopGrade);
      EXPECT_EQ(hoop->SizeCode, s.hoopSize);
    }
}

TEST_F(PedestalCalcTest, MemberKindOfTheExtensionSettings) {
  WriteChainMethod(fx.ProjectFolder());
  Load();
  ASSERT_GT(app.m_nPartCount, 0);
  const std::int32_t first = app.m_Parts[0].Code;
  struct Case {
    const char* name;
    CCalcTargetSettings target;
    std::int32_t number;
    std::int32_t code;
  } cases[] = {
      {"standard, all", {0, 0, 0, 0, 0, 0, 0}, 1, kPedestalPartCode},
      {"first kind, all", {0, 0, 0, 0, 0, 0, 1}, 1, first},
      {"first kind, range holds the number", {0, 0, 0, 1, 1, 2, 1}, 2, first},
      {"first kind, range misses the number", {0, 0, 0, 1, 2, 3, 1}, 1, kPedestalPartCode},
      {"selection past the loaded kinds", {0, 0, 0, 0, 0, 0, 1000}, 1, kPedestalPartCode},
  };
  for (const Case& c : cases) {
    app.m_CalcTarget = c.target;
    CPedestalCalc calc(app);
    const CProcDataArray lines = Calculate(calc, Registration(c.number, "P1", 1));
    ASSERT_FALSE(lines.empty()) << c.name;
    for (const auto& l : lines) EXPECT_EQ(l.PartCode, c.code) << c.name;
  }
}

// Marks reach the query only as bound values: a quote in a mark is a character like any other.
TEST_F(PedestalCalcTest, MarksWithQuotesFindTheirSectionOrNone) {
  WriteChainMethod(fx.ProjectFolder());
  WriteSection(fx.ProjectFolder(), 3, ColumnSection("P'1", -1, 0, 19));
  Load();
  CPedestalCalc calc(app);
  CColumnBarSection section;
  ASSERT_TRUE(calc.FindSection("P'1", 1, &section));
  EXPECT_EQ(section.Main[0].Size, 19);
  EXPECT_EQ(section.FloorText, "*");
  EXPECT_FALSE(calc.FindSection("P'2", 1, &section));
  EXPECT_FALSE(calc.FindSection("x' OR '1'='1", 1, &section));
}

// Each failure names its cause and leaves the caller's lines as they were.
TEST_F(PedestalCalcTest, FailuresLeaveNoLine) {
  struct Case {
    const char* name;
    bool chainMethod;
    const char* mark;
    EPedestalCalc result;
    const char* text;
  } cases[] = {
      {"no section for the mark", true, "P9", EPedestalCalc::NoSection, "柱断面が登録されていません"},
      {"no [MethodChain] row", false, "P1", EPedestalCalc::NoChainMethod, "柱の一般仕様"},
      {"hoop shape without lengths", true, "P8", EPedestalCalc::NoLength, "3011"},
  };
  WriteSection(fx.ProjectFolder(), 3, ColumnSection("P8", -1, 0, 22, 8));
  for (const Case& c : cases) {
    Project()->Exec("DELETE FROM [MethodChain]");
    if (c.chainMethod) WriteChainMethod(fx.ProjectFolder());
    Load();
    app.m_FloorNames[1] = "一階";
    CPedestalCalc calc(app);
    if (!c.chainMethod) {
      EXPECT_FALSE(calc.HasChainMethod());
      EXPECT_EQ(calc.Settings().Chain, CMethodChainBlock{});
    }
    CProcDataArray lines(1);
    lines[0].Mark = "kept";
    const CSingleBaseChainRecord row = Registration(1, c.mark, 1);
    EXPECT_EQ(calc.Calculate(row, lines), c.result) << c.name;
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].Mark, "kept");
    const std::string text = PedestalCalcFailureText(c.result, row, app);
    EXPECT_NE(text.find(c.text), std::string::npos) << c.name;
    // The floor is named as the floor table names it, not by its number.
    if (c.result != EPedestalCalc::NoChainMethod) {
      EXPECT_NE(text.find("符号: " + std::string(c.mark) + "  階: 一階  No.1"), std::string::npos)
          << text;
    }
  }
}

}  // namespace
