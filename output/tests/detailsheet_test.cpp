// The estimate detail sheet's selection, page plan, geometry and cell texts.
#include "output/detailsheet.h"

#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/testing/olderkinds.h"
#include "output/tests/detailfixture.h"
#include "common/db/testing/nofault.h"

using namespace outputtest;

namespace {

// Sets only what the page plan looks at, plus the record number by which the tests recognise a
// line; the other fields keep their defaults.
CDetailLine Line(int rcd, int part, int floor, const char* group = "X1") {
  CDetailLine l;
  l.RcdNo = rcd;
  l.PartCode = part;
  l.FloorIndex = floor;
  l.Group = group;
  return l;
}

// Each page as "number/sheet[L|R|-] G1 D1 | G2 D2 ..." (G group line, D detail, | separator;
// the number is the line's record number).
std::string Describe(const std::vector<CDetailLine>& lines, const CDetailPage& p, bool twoUp) {
  // Rows refer to lines by index, so lines must be the same vector the plan was made from.
  std::string s = std::to_string(p.Number) + "/" + std::to_string(p.Sheet) +
                  (twoUp ? (p.RightHalf ? "R" : "L") : "-");
  for (const CDetailRow& r : p.Rows) {
    if (r.Kind == CDetailRow::Separator) {
      s += " |";
      continue;
    }
    s += r.Kind == CDetailRow::Group ? " G" : " D";
    s += std::to_string(lines[static_cast<size_t>(r.Line)].RcdNo);
  }
  return s;
}

std::vector<std::string> DescribeAll(const std::vector<CDetailLine>& lines, const CDetailPlan& plan,
                                     bool twoUp) {
  std::vector<std::string> out;
  for (const CDetailPage& p : plan.Pages) out.push_back(Describe(lines, p, twoUp));
  return out;
}

}  // namespace

// A scale of 1.0 is 254 dpi, or ten dots to the millimetre, so the numbers read as tenths of a
// millimetre. Other scales are applied to each measure and cut to whole dots: 61 * 600 / 254 =
// 144.09 gives a row of 144.
TEST(DetailGeometryTest, At254DpiAPageHolds40LinesOnA195mmTable) {
  const CDetailGeometry g = DetailGeometry(1.0);
  EXPECT_EQ(g.RowHeight, 61);
  EXPECT_EQ(g.TextOffset, 13);
  EXPECT_EQ(g.Y0, 30);
  EXPECT_EQ(g.Y3, 190);
  EXPECT_EQ(g.Y4, 251);
  EXPECT_EQ(g.Rows, 40);
  EXPECT_EQ(g.YEnd, 251 + 40 * 61);
  EXPECT_EQ(g.X[0], 15);
  EXPECT_EQ(g.X[1], 130);
  EXPECT_EQ(g.X[11], 15 + 1340);  // left of the shape column
  EXPECT_EQ(g.X[14], 1950);
  EXPECT_EQ(g.PenWidth, 1);
  // At 600 dpi every width is truncated on its own.
  const CDetailGeometry h = DetailGeometry(600.0 / 254.0);
  EXPECT_EQ(h.RowHeight, 144);
  EXPECT_EQ(h.Rows, 40);
  EXPECT_EQ(h.PenWidth, 2);
  // The table must still end above the lower limit of 2770 after scaling, or its last rows would
  // run off the page.
  EXPECT_LE(h.YEnd, h.T(2770));
}

// Group lines and separators use up rows just as details do. A change of group needs three rows,
// for separator, group line and first detail. With 4 rows a page and 3 used it moves to a new
// page, which opens with a group line and no separator; with 5 rows and 2 used it stays.
TEST(DetailPlanTest, PagesSplitByKindFloorGroupAndRoom) {
  struct Case {
    const char* name;
    std::vector<CDetailLine> lines;
    int rows;
    bool twoUp;
    int start;
    std::vector<std::string> pages;
    int sheets;
  };
  const std::vector<Case> cases = {
      {"new page at each change of kind or floor",
       {Line(1, 1001, 0), Line(2, 1001, 0), Line(3, 1001, 1), Line(4, 1004, 1)}, 40, false, 1,
       {"1/0- G1 D1 D2", "2/1- G3 D3", "3/2- G4 D4"}, 3},
      {"a change of group is a ruled line and a group line",
       {Line(1, 1001, 0, "A"), Line(2, 1001, 0, "B"), Line(3, 1001, 0, "B"), Line(4, 1001, 0, "A")},
       40, false, 7, {"7/0- G1 D1 | G2 D2 D3 | G4 D4"}, 1},
      {"a full page goes on on the next",
       {Line(1, 1001, 0), Line(2, 1001, 0), Line(3, 1001, 0), Line(4, 1001, 0)}, 4, false, 1,
       {"1/0- G1 D1 D2 D3", "2/1- G4 D4"}, 2},
      {"a change of group without room for two rows begins a page",
       {Line(1, 1001, 0, "A"), Line(2, 1001, 0, "A"), Line(3, 1001, 0, "B")}, 4, false, 1,
       {"1/0- G1 D1 D2", "2/1- G3 D3"}, 2},
      {"a change of group with room for more than two rows stays",
       {Line(1, 1001, 0, "A"), Line(2, 1001, 0, "B")}, 5, false, 1, {"1/0- G1 D1 | G2 D2"}, 1},
      {"A3 from page 1: odd left, even right, last right half empty",
       {Line(1, 1001, 0), Line(2, 1001, 1), Line(3, 1001, 2)}, 40, true, 1,
       {"1/0L G1 D1", "2/0R G2 D2", "3/1L G3 D3"}, 2},
      {"A3 from page 2: the first sheet holds a right half only",
       {Line(1, 1001, 0), Line(2, 1001, 1), Line(3, 1001, 2)}, 40, true, 2,
       {"2/0R G1 D1", "3/1L G2 D2", "4/1R G3 D3"}, 2},
      {"numbers go on past 65,535",
       {Line(1, 1001, 0), Line(2, 1001, 1)}, 40, false, 65535, {"65535/0- G1 D1", "65536/1- G2 D2"},
       2},
      {"nothing selected plans nothing", {}, 40, true, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two-up, the parity of the page number picks the half: odd is left, even is right. Starting
    // at page 2 therefore leaves the first sheet's left half empty, and three pages still take two
    // sheets. Sheets count from 0 whatever the first number is.
    const CDetailPlan plan = PlanDetailSheet(c.lines, c.rows, c.twoUp, c.start);
    EXPECT_EQ(DescribeAll(c.lines, plan, c.twoUp), c.pages);
    EXPECT_EQ(plan.Sheets, c.sheets);
  }
}

TEST(DetailPlanTest, AFullPageHoldsTheGeometrysRows) {
  std::vector<CDetailLine> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back(Line(i, 1001, 0));
  const CDetailPlan plan = PlanDetailSheet(lines, DetailGeometry(1.0).Rows, false, 1);
  ASSERT_EQ(plan.Pages.size(), 3u);  // 39 + 39 + 22 lines, each page opened by its group line
  EXPECT_EQ(plan.Pages[0].Rows.size(), 40u);
  EXPECT_EQ(plan.Pages[1].Rows.size(), 40u);
  EXPECT_EQ(plan.Pages[2].Rows.size(), 23u);
}

// Nine lines stored out of order, so that the order read back comes from the selection and not
// from insertion. One line is of a kind that is not loaded, and the beams cover floors 3 to 6 for
// the floor limits.
class DetailSheetDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddDetailLines(f.fx.ProjectFolder(),
                   {{5, kColumn, 2, "C1"},
                    {1, kFooting, 0, "F1"},
                    {3, kBeam, 3, "G1"},
                    {2, kBeam, 3, "G1"},
                    {4, kBeam, 4, "G2"},
                    {6, kBeam, 5, "G2"},
                    {7, kBeam, 6, "G2"},
                    {8, kUnknownKind, 1, "Z"},
                    {9, kColumn, 1, "C1"}});
    ASSERT_TRUE(f.Load(app));
  }
  // Returns the record numbers in the order they would print. The condition is loaded anew on each
  // call, so a test can save another one first. The check is an EXPECT because a fatal assertion
  // cannot be used in a function that returns a value.
  std::vector<int> Read(const CDetailOutputMode& mode) {
    std::vector<CDetailLine> lines;
    EXPECT_EQ(ReadDetailLines(app, LoadDetailCondition(app, dbtest::NoFault()), mode, lines),
              EDetailRead::Read);
    std::vector<int> numbers;
    for (const CDetailLine& l : lines) numbers.push_back(l.RcdNo);
    return numbers;
  }
  COutputFixture f;
  COutputApp app;
};

TEST_F(DetailSheetDbTest, TheModeSelectsKindsAndFloors) {
  // PartModes is indexed by a kind's position in app.Parts, not by its code, so the positions are
  // looked up after loading.
  const int beam = app.FindPartIndex(kBeam);
  const int column = app.FindPartIndex(kColumn);
  const int other = app.FindPartIndex(kOther);
  ASSERT_GE(beam, 0);
  ASSERT_GE(other, 0);
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, which is why the positions are
    // passed in as arguments.
    void (*edit)(CDetailOutputMode&, int beam, int column, int other);
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"defaults: every line once, by kind, floor and record number",
       [](CDetailOutputMode&, int, int, int) {}, {1, 9, 5, 2, 3, 4, 6, 7, 8}},
      {"a kind not printed",
       [](CDetailOutputMode& m, int, int c, int) { m.PartModes[c].Print = 0; },
       {1, 2, 3, 4, 6, 7, 8}},
      {"floors 3..5",
       [](CDetailOutputMode& m, int b, int, int) {
         m.PartModes[b].StartFloor = 3;
         m.PartModes[b].EndFloor = 5;
       },
       {1, 9, 5, 2, 3, 4, 6, 8}},
      {"a start floor above the end floor prints none of the kind",
       [](CDetailOutputMode& m, int b, int, int) {
         m.PartModes[b].StartFloor = 5;
         m.PartModes[b].EndFloor = 3;
       },
       {1, 9, 5, 8}},
      {"an unloaded kind falls back to kind 1014's mode",
       [](CDetailOutputMode& m, int, int, int o) { m.PartModes[o].Print = 0; },
       {1, 9, 5, 2, 3, 4, 6, 7}},
      {"all cleared",
       [](CDetailOutputMode& m, int, int, int) {
         for (auto& p : m.PartModes) p.Print = 0;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDetailOutputMode mode;
    c.edit(mode, beam, column, other);
    EXPECT_EQ(Read(mode), c.expected);
  }
}

TEST_F(DetailSheetDbTest, AKindFoundNeitherItselfNorAs1014IsNotSubjectToTheMode) {
  // With kOther gone, record 8 has no mode that could switch it off, so it prints although every
  // mode is cleared.
  app.Parts.erase(app.Parts.begin() + app.FindPartIndex(kOther));
  CDetailOutputMode mode;
  for (auto& p : mode.PartModes) p.Print = 0;
  EXPECT_EQ(Read(mode), std::vector<int>{8});
}

// The condition and the mode both have to let a line through. Here the mode allows everything, and
// the saved floors 3 to 4 leave the three beams 2, 3 and 4.
TEST_F(DetailSheetDbTest, TheSavedConditionSelectsTooAndSkippedLinesTakeNoPage) {
  CSearchCondition c = LoadDetailCondition(app, dbtest::NoFault());
  c.FloorStartIdx = 3;
  c.FloorEndIdx = 4;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = f.fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&c, app.Parts));
  EXPECT_EQ(Read(CDetailOutputMode{}), (std::vector<int>{2, 3, 4}));

  std::vector<CDetailLine> lines;
  ASSERT_EQ(
      ReadDetailLines(app, LoadDetailCondition(app, dbtest::NoFault()), CDetailOutputMode{}, lines),
      EDetailRead::Read);
  // Numbering starts at 12 and goes on without gaps: records 2 and 3 share the page of floor 3,
  // and record 4 on floor 4 takes page 13. The lines left out have used up no number.
  const CDetailPlan plan = PlanDetailSheet(lines, 40, false, 12);
  ASSERT_EQ(plan.Pages.size(), 2u);
  EXPECT_EQ(plan.Pages[0].Number, 12);
  EXPECT_EQ(plan.Pages[0].FloorIndex, 3);
  EXPECT_EQ(plan.Pages[1].Number, 13);
}

// The lines the condition leaves out are counted as the lines are read, whatever the mode lets
// through: floors 3..4 leave out the six lines of floors 0, 1, 2, 5 and 6.
TEST_F(DetailSheetDbTest, TheLinesTheConditionLeavesOutAreCountedWhateverTheMode) {
  CSearchCondition c = LoadDetailCondition(app, dbtest::NoFault());
  c.FloorStartIdx = 3;
  c.FloorEndIdx = 4;
  for (const bool printNone : {false, true}) {
    SCOPED_TRACE(printNone ? "the mode prints nothing" : "the mode prints every kind");
    CDetailOutputMode mode;
    if (printNone)
      for (auto& p : mode.PartModes) p.Print = 0;
    std::vector<CDetailLine> lines;
    // Starts at a value no count can have, so a read that never sets it fails the test.
    std::int64_t leftOut = -1;
    ASSERT_EQ(ReadDetailLines(app, c, mode, lines, nullptr, &leftOut), EDetailRead::Read);
    EXPECT_EQ(lines.size(), printNone ? 0u : 3u);
    // Of the nine lines three are on floors 3 and 4, which leaves six. Lines that pass the
    // condition but are dropped by the mode are not part of this count.
    EXPECT_EQ(leftOut, 6);
  }
}

// Lines numbered past six digits print under the condition an older program saved (record
// numbers 1 to 999,999, no kind codes), each number whole.
TEST_F(DetailSheetDbTest, LinesPastSixDigitsPrintUnderAnOlderCondition) {
  CSearchCondition c = LoadDetailCondition(app, dbtest::NoFault());
  c.EndRcdNo = 999999;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = f.fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&c, app.Parts));
  // Comes after saving, so that the condition is read back without kind codes.
  dbtest::ForgetKindCodes(f.fx.ProjectDb());
  AddDetailLines(f.fx.ProjectFolder(),
                 {{1000005, kBeam, 3, "G1"}, {kLargestRcdNo, kBeam, 3, "G1"}});
  // The two long numbers follow 2 and 3 among the beams on floor 3, ahead of record 4 on floor 4:
  // kind and floor go before the record number, which sorts as a number and not as text.
  EXPECT_EQ(Read(CDetailOutputMode{}),
            (std::vector<int>{1, 9, 5, 2, 3, 1000005, kLargestRcdNo, 4, 6, 7, 8}));
  EXPECT_EQ(DetailCellText(app, Line(1000005, kBeam, 3), 0), "1000005");
  EXPECT_EQ(DetailCellText(app, Line(kLargestRcdNo, kBeam, 3), 0), "2147483647");
}

TEST_F(DetailSheetDbTest, AnUnreadableTableSaysSo) {
  CDbConnection::Get(f.fx.ProjectDb())->Exec("DROP TABLE [ProcData]");
  // Starts with a line in it, to show that a failed read empties the vector and leaves no old
  // lines to be printed.
  std::vector<CDetailLine> lines{Line(1, 1, 1)};
  std::string error;
  EXPECT_EQ(ReadDetailLines(app, LoadDetailCondition(app, dbtest::NoFault()), CDetailOutputMode{},
                            lines, &error),
            EDetailRead::CannotOpen);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(error.empty());
}

// The counts all differ, so two swapped columns would show. The record number is filled up to five
// digits, and the last three columns have no text.
TEST_F(DetailSheetDbTest, CellTextsAndFloorNames) {
  CDetailLine l = Line(7, kBeam, 3);
  l.PartName = "上筋";
  l.MatrialCode = 1003;
  l.SizeCode = kD13;
  l.TotalLength = 12345;
  l.Piece = 2;
  l.Multiple = 3;
  l.SumPiece = 6;
  l.PressJointCount = 4;
  l.WeldCount = 5;
  l.CutCount = 1;
  const std::vector<std::string> expected = {
      "00007", "上筋", app.Materials[static_cast<size_t>(app.FindMaterialIndex(1003))].MatrialName,
      "D13",   "12345", "2", "3", "6", "4", "5", "1", "", "", ""};
  for (int c = 0; c < kDetailColumns; ++c) EXPECT_EQ(DetailCellText(app, l, c), expected[c]) << c;
  // A code that is not loaded gives an empty cell here, not the number itself.
  l.MatrialCode = 999;
  l.SizeCode = 999;
  EXPECT_EQ(DetailCellText(app, l, 2), "");
  EXPECT_EQ(DetailCellText(app, l, 3), "");

  // Floor indexes run from 0 to 50; one step outside at either end gives an empty name instead of
  // a read past the names.
  EXPECT_EQ(DetailFloorName(app, 0), "基礎");
  EXPECT_EQ(DetailFloorName(app, 3), "3F");
  EXPECT_EQ(DetailFloorName(app, 50), "PH");
  EXPECT_EQ(DetailFloorName(app, 51), "");
  EXPECT_EQ(DetailFloorName(app, -1), "");
}
