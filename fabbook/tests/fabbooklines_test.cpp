// The query, the list texts, the entry reactions, the check and the save of the fabrication
// book. Edge cases shown: a new line is numbered inside its write after every number the project
// has given (not from the base of the last query, which would overwrite the row holding that
// number); a listed line saves into the row that still holds it as listed, whatever row of the
// list it now sits in, and a line another program deleted, replaced or changed since it was
// listed is refused, never written over another line or added again; a line without a member
// kind or grade is refused.
#include "fabbook/fabbooklines.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "common/db/procdataowner.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/olderkinds.h"
#include "common/db/testing/stepcount.h"
#include "common/platform/uiservices.h"
#include "common/rebar/memberlines.h"
#include "fabbook/fabbookcommands.h"
#include "fabbook/tests/fabbookfixture.h"
#include "common/db/testing/nofault.h"

namespace {

using namespace fabtest;

class FabBookLines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(app.StartUp(t.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block"),
              CFabBookApp::EStart::kReady);
  }
  std::vector<int> Numbers() const {
    std::vector<int> n;
    for (const auto& l : app.Lines) n.push_back(l.RcdNo);
    return n;
  }

  CFabFixture t;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CFabBookApp app;
};

CFabBookLine Numbered(int rcdNo, CFabBookLine l) {
  l.RcdNo = rcdNo;
  return l;
}

TEST_F(FabBookLines, QueryFiltersSortsAndKeepsTheBase) {
  // Five rows, stored out of number order; the condition hides floor 0 and floor 4.
  t.AddRows({Numbered(4, CFabFixture::Line(kBeam, 2, "G1", 5000)),
             Numbered(2, CFabFixture::Line(kColumn, 1, "C1", 3000)),
             Numbered(9, CFabFixture::Line(kFooting, 0, "F1", 2000)),
             Numbered(1, CFabFixture::Line(kBeam, 1, "G2", 4000)),
             Numbered(7, CFabFixture::Line(kColumn, 4, "C2", 3500))});
  app.Condition.FloorStartIdx = 1;
  app.Condition.FloorEndIdx = 3;
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(base, 9);  // the hidden row 9 still counts
  EXPECT_EQ(app.LeftOutLines, 2);

  app.PartFloorSort = true;  // by member kind, then floor
  ASSERT_TRUE(QueryFabBookLines(app, base));
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 1, 4}));
  EXPECT_EQ(app.Lines[0].Mark, "C1");
  EXPECT_EQ(app.Lines[0].Group, "X1");
  EXPECT_EQ(app.Lines[0].PartLength[0], 3000);
}

// The list stops at 30,000 lines; the lines the condition leaves out past them are counted all
// the same (here the three of floor 4 at the table's end).
TEST_F(FabBookLines, QueryStopsAtThirtyThousandLines) {
  std::vector<CFabBookLine> rows;
  for (int i = 1; i <= kFabMaxLines + 8; ++i)
    rows.push_back(
        Numbered(i, CFabFixture::Line(kBeam, i > kFabMaxLines + 5 ? 4 : 1, "G", 1000)));
  t.AddRows(rows);
  app.Condition.FloorEndIdx = 3;
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  EXPECT_EQ(app.Lines.size(), static_cast<std::size_t>(kFabMaxLines));
  EXPECT_EQ(app.Lines.back().RcdNo, kFabMaxLines);
  EXPECT_EQ(base, kFabMaxLines + 8);
  EXPECT_EQ(app.LeftOutLines, 3);
}

TEST_F(FabBookLines, QueryErrorLeavesTheLines) {
  t.AddRows({Numbered(3, CFabFixture::Line(kBeam, 1, "G1", 5000))});
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  CDbConnection::Get(t.fx.ProjectDb())->Exec("DROP TABLE [ProcData]");
  std::string error;
  base = 77;
  app.LeftOutLines = 5;
  EXPECT_FALSE(QueryFabBookLines(app, base, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Numbers(), std::vector<int>{3});
  EXPECT_EQ(base, 77);
  EXPECT_EQ(app.LeftOutLines, 5);
}

// A row holding a value not of its column's kind fails the list, told naming the table, the row
// and the column, never listed as 0, whether the search condition reads it or the listed line;
// the list's note says the lines could not be read and why, until a query reads them; a delete
// that meets a listed line's row damaged since deletes nothing and says so.
TEST_F(FabBookLines, ADamagedValueIsToldNeverListedAsZero) {
  const struct {
    const char* name;
    const char* set;
    const char* told;
    const char* row = "（登録番号 000012）";  // its own number damaged: by its place
    // What the delete of the listed line says, deleting nothing: the damage, or, where the
    // damage is the line's own number (so it differs from the number listed), that the line
    // changed since it was listed.
    EFabWrite onDelete = EFabWrite::Failed;
  } cases[] = {
      // Below the largest number: no seek for the largest meets it.
      {"a fraction number", "[RcdNo] = 10.5",
       "の列 [RcdNo] の値が壊れています（1 以上の整数ではありません）。", "（行番号 2）",
       EFabWrite::Changed},
      {"a text floor, read by the condition", "[FloorIndex] = 'abc'",
       "の列 [FloorIndex] の値が壊れています（整数ではありません）。"},
      {"a text length", "[TotalLength] = 'abc'", "の列 [TotalLength] の値が壊れています"},
      {"a fraction count", "[SumPiece] = 2.5", "の列 [SumPiece] の値が壊れています"},
      {"a blob mark", "[Mark] = x'00'", "の列 [Mark] の値が壊れています（文字列ではありません）。"},
  };
  auto db = CDbConnection::Get(t.fx.ProjectDb());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->Exec("DELETE FROM [ProcData]");
    t.AddRows({Numbered(11, CFabFixture::Line(kBeam, 1, "G1", 5000)),
               Numbered(12, CFabFixture::Line(kBeam, 1, "G2", 4000))});
    std::int32_t base = 0;
    ASSERT_TRUE(QueryFabBookLines(app, base));
    ASSERT_EQ(Numbers(), (std::vector<int>{11, 12}));
    db->Exec(std::string("UPDATE [ProcData] SET ") + c.set + " WHERE rowid = 2");
    // The line is named by its number as the list shows it, not by its place in the table.
    const std::string told = t.fx.ProjectDb() + " の表 [ProcData]" + c.row + c.told;
    std::string error;
    int deleted = 0;
    EXPECT_EQ(DeleteFabBookLines(app, {1}, &deleted, &error), c.onDelete);
    if (c.onDelete == EFabWrite::Failed) {
      EXPECT_NE(error.find(told), std::string::npos) << error;
    }
    EXPECT_EQ(deleted, 0);
    error.clear();
    EXPECT_FALSE(QueryFabBookLines(app, base, &error));
    EXPECT_NE(error.find(told), std::string::npos) << error;
    EXPECT_EQ(Numbers(), (std::vector<int>{11, 12}));
    // The earlier lines stay listed, and the note says they are the earlier ones and why.
    const std::string note = FabListNote(app);
    EXPECT_EQ(note.rfind(std::string(kFabLinesUnreadListedNote) + "\n" + told, 0), 0u) << note;
    EXPECT_EQ(note.find('\n', note.find('\n') + 1), std::string::npos) << note;
    // A book opened on the damaged lines lists none and says why.
    app.Lines.clear();
    app.LinesFault.clear();
    EXPECT_FALSE(QueryFabBookLines(app, base));
    EXPECT_EQ(FabListNote(app).rfind(std::string(kFabLinesUnreadNote) + "\n" + told, 0), 0u)
        << FabListNote(app);
    // Mended, the lines are read and the note tells the lines left out again.
    db->Exec("DELETE FROM [ProcData] WHERE rowid = 2");
    ASSERT_TRUE(QueryFabBookLines(app, base));
    EXPECT_EQ(app.LinesFault, "");
    EXPECT_EQ(FabListNote(app), FabLeftOutText(app));
  }
}

TEST_F(FabBookLines, ListTexts) {
  CFabBookLine l = Numbered(42, CFabFixture::Line(kColumn, 5, "C1", 3250, 4));
  l.AnyCode = 7;
  l.Multiple = 2;
  l.SubMultiple = 3;
  l.SumPiece = 24;
  l.PressJointCount = 1;
  l.CutCount = 2;
  l.WeldCount = 3;
  l.StandardLengthCode = 1;
  const std::vector<std::string> expected = {"00042", "007", "RF",   "柱",  "C1", "主筋", "1001",
                                             "SD345", "D13", "3250", "4",   "2",  "3",    "24",
                                             "1",     "2",   "3",    " 4.00 m", "X1"};
  for (int c = 0; c < kFabColumnCount; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(FabColumnText(app, l, c), expected[static_cast<std::size_t>(c)]);
  }
  l.StandardLengthCode = -1;
  EXPECT_EQ(FabColumnText(app, l, 17), "指定無");
  l.StandardLengthCode = 30;
  EXPECT_EQ(FabColumnText(app, l, 17), "");
  l.FloorIndex = 51;
  EXPECT_EQ(FabColumnText(app, l, 2), "");
  l.PartCode = 1600;
  EXPECT_EQ(FabColumnText(app, l, 3), "");
}

TEST_F(FabBookLines, GradeByDiameterAndCounts) {
  // Ranges: 10..16 -> grade 0, 19..25 -> grade 2, 29 and up (no upper bound) -> grade 4,
  // 32..35 -> grade position 40 (not loaded).
  app.General.fill(0);
  const int ranges[4][3] = {{10, 16, 0}, {19, 25, 2}, {29, 0, 4}, {32, 35, 40}};
  for (int i = 0; i < 4; ++i) {
    app.General[kMethodGeneralSizeRange0 + 2 * i] = ranges[i][0];
    app.General[kMethodGeneralSizeRange0 + 2 * i + 1] = ranges[i][1];
    app.General[kMethodGeneralGradeIndex0 + i] = ranges[i][2];
  }
  const struct {
    int d, current, grade;
  } cases[] = {{0, 3, -1}, {-5, 3, -1}, {10, 3, 0}, {16, 3, 0}, {17, 3, 3},
               {22, 3, 2}, {29, 3, 4},  {51, 1, 4}, {5, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    EXPECT_EQ(GradeForDiameter(app, c.d, c.current), c.grade);
  }
  app.General[kMethodGeneralSizeRange0 + 4] = 0;  // range 2 off: 32 falls into range 3
  EXPECT_EQ(GradeForDiameter(app, 33, 5), 5);      // whose grade is not loaded
  EXPECT_EQ(FabSumPiece(4, 2, 3), 24);
  EXPECT_EQ(FabSumPiece(0, 2, 3), 0);
  EXPECT_EQ(FabSumPiece(100000, 100000, 1), 2147483647);
  EXPECT_STREQ(SeriesLetterOfType(1), "Ｕ");
  EXPECT_STREQ(SeriesLetterOfType(2), "Ｓ");
  EXPECT_STREQ(SeriesLetterOfType(0), "Ｄ");
}

TEST_F(FabBookLines, ValidateRefusesInTheCheckOrder) {
  const CFabBookLine good = CFabFixture::Line(kBeam, 1, "G1", 5000);
  EXPECT_EQ(ValidateFabLine(app, good), "");
  struct Case {
    const char* name;
    void (*spoil)(CFabBookLine&);
    const char* message;
  };
  const Case cases[] = {
      {"code 1000", [](CFabBookLine& l) { l.AnyCode = 1000; }, "任意コードの指定に誤りがあります。"},
      {"code -1", [](CFabBookLine& l) { l.AnyCode = -1; }, "任意コードの指定に誤りがあります。"},
      {"kind not loaded, no grade",
       [](CFabBookLine& l) {
         l.PartCode = 0;
         l.MatrialCode = -1;
       },
       "部位の指定に誤りがあります。"},
      {"floor 51, no grade",
       [](CFabBookLine& l) {
         l.FloorIndex = 51;
         l.MatrialCode = -1;
       },
       "登録階層の指定に誤りがあります。"},
      {"floor -1", [](CFabBookLine& l) { l.FloorIndex = -1; }, "登録階層の指定に誤りがあります。"},
      {"unknown shape", [](CFabBookLine& l) { l.TypeCode = 9999; }, "形状の指定に誤りがあります。"},
      {"no grade", [](CFabBookLine& l) { l.MatrialCode = -1; }, "規格の指定に誤りがあります。"},
      {"no size of that series and diameter",
       [](CFabBookLine& l) { l.SizeCode = 0; }, "径の指定に誤りがあります。"},
      {"length 0", [](CFabBookLine& l) { l.TotalLength = 0; }, "合計長の指定に誤りがあります。"},
      {"count 0",
       [](CFabBookLine& l) {
         l.Piece = 0;
         l.SumPiece = FabSumPiece(l.Piece, l.Multiple, l.SubMultiple);
       },
       "本数、倍数、補助の指定に誤りがあります。"},
      {"press -1", [](CFabBookLine& l) { l.PressJointCount = -1; },
       "圧接箇所数の指定に誤りがあります。"},
      {"cut -1", [](CFabBookLine& l) { l.CutCount = -1; }, "切断箇所数の指定に誤りがあります。"},
      {"weld -1", [](CFabBookLine& l) { l.WeldCount = -1; }, "溶接箇所数の指定に誤りがあります。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFabBookLine l = good;
    c.spoil(l);
    EXPECT_EQ(ValidateFabLine(app, l), c.message);
  }
  // "U16" is not seeded: a grade of the U series with 16 mm names no size.
  EXPECT_EQ(app.FindSizeCode(1, 16), 0);
}

TEST_F(FabBookLines, SaveNumbersNewLinesInsideTheWrite) {
  t.AddRows({Numbered(5, CFabFixture::Line(kBeam, 1, "G1", 5000))});
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  ASSERT_EQ(base, 5);

  const CFabBookLine none;
  CFabBookLine first = CFabFixture::Line(kBeam, 1, "G2", 4000);
  ASSERT_EQ(SaveFabLine(app.ProjectFolder, first, none, base), EFabWrite::Done);
  EXPECT_EQ(first.RcdNo, 6);
  EXPECT_EQ(base, 6);

  // Another program appends row 7 meanwhile: the next new line must not take 7.
  t.AddRows({Numbered(7, CFabFixture::Line(kColumn, 2, "C9", 1000))});
  CFabBookLine second = CFabFixture::Line(kBeam, 1, "G3", 3000);
  ASSERT_EQ(SaveFabLine(app.ProjectFolder, second, none, base), EFabWrite::Done);
  EXPECT_EQ(second.RcdNo, 8);

  // An edit writes into its own row only.
  const CFabBookLine listed = first;
  first.TotalLength = 4100;
  ASSERT_EQ(SaveFabLine(app.ProjectFolder, first, listed, base), EFabWrite::Done);
  EXPECT_EQ(base, 8);
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_NE(rows[1].find("6 26 12 1 9 1 1007 1 G2 主筋 1001 1003 0 1001 4100 "), std::string::npos)
      << rows[1];
  EXPECT_NE(rows[2].find(" C9 "), std::string::npos) << rows[2];
  EXPECT_NE(rows[3].find("8 26 12 1 9 1 1007 1 G3 "), std::string::npos) << rows[3];
}

// Lines listed, then touched by another program before they are saved from the list: each save
// is refused as Changed and writes nothing; the untouched line saves.
TEST_F(FabBookLines, ALineThatWentOrChangedSinceItWasListedIsRefused) {
  std::vector<CFabBookLine> rows;
  for (int n = 1; n <= 6; ++n)
    rows.push_back(Numbered(n, CFabFixture::Line(kBeam, 1, "G" + std::to_string(n), 1000 * n)));
  t.AddRows(rows);
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  ASSERT_EQ(app.Lines.size(), 6u);
  const std::vector<CFabBookLine> listed = app.Lines;
  const auto conn = CDbConnection::Get(t.fx.ProjectDb());

  const struct {
    const char* name;
    std::function<void()> otherWriter;  // on the line numbered by its row + 1
  } cases[] = {
      {"deleted", [&] { conn->Exec("DELETE FROM [ProcData] WHERE [RcdNo] = 1"); }},
      {"replaced by a recalculation under a new number",
       [&] { EXPECT_EQ(t.Replace(2, CFabFixture::Line(kBeam, 1, "G2", 2500)), 7); }},
      {"its number now holds another line",
       [&] {
         conn->Exec("DELETE FROM [ProcData] WHERE [RcdNo] = 3");
         t.AddRows({Numbered(3, CFabFixture::Line(kColumn, 2, "C9", 3000))});
       }},
      {"changed by another fabrication-book save",
       [&] {
         CFabBookLine other = listed[3];
         other.Piece = 7;
         std::int32_t otherBase = base;
         EXPECT_EQ(SaveFabLine(app.ProjectFolder, other, listed[3], otherBase), EFabWrite::Done);
       }},
      {"a column the list does not show changed",
       [&] { conn->Exec("UPDATE [ProcData] SET [PartLength05] = 10 WHERE [RcdNo] = 5"); }},
  };
  for (const auto& c : cases) c.otherWriter();
  const auto before = t.Rows();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    CFabBookLine edited = listed[i];
    edited.TotalLength += 100;
    std::string error;
    EXPECT_EQ(SaveFabLine(app.ProjectFolder, edited, listed[i], base, &error), EFabWrite::Changed);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(edited.RcdNo, listed[i].RcdNo);
  }
  EXPECT_EQ(t.Rows(), before) << "nothing written, no vanished row added again";
  EXPECT_EQ(base, 6);

  CFabBookLine edited = listed[5];
  edited.TotalLength = 6100;
  ASSERT_EQ(SaveFabLine(app.ProjectFolder, edited, listed[5], base), EFabWrite::Done);
  const auto after = t.Rows();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t r = 0; r < after.size(); ++r) {
    if (after[r].rfind("6 ", 0) == 0)
      EXPECT_NE(after[r].find(" G6 主筋 1001 1003 0 1001 6100 "), std::string::npos) << after[r];
    else
      EXPECT_EQ(after[r], before[r]);
  }
}

// Lines under one number (stored so by an older program): an edit writes into the row that
// holds the listed line, not the first row of its number.
// A listed line is looked up through the lines' index by kind family and number: beside
// 60,000 other lines, finding three listed lines (one of a program's family, one of a kind of its
// own, one of kind 0, which is no member kind) takes a few of SQLite's steps a line, not a read
// of the table.
TEST_F(FabBookLines, ListedLinesAreFoundThroughTheIndexNotByReadingTheTable) {
  auto conn = CDbConnection::Get(t.fx.ProjectDb());
  conn->Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 60000) "
             "INSERT INTO [ProcData] ([RcdNo], [PartCode], [Mark]) "
             "SELECT x, CASE x % 3 WHEN 0 THEN 1005 WHEN 1 THEN 1004 ELSE 1003 END, 'M' FROM n");
  std::vector<CFabBookLine> listed = {Numbered(60001, CFabFixture::Line(kBeam, 1, "G1", 5000)),
                                      Numbered(60002, CFabFixture::Line(kFooting, 0, "F1", 2000)),
                                      Numbered(60003, CFabFixture::Line(kColumn, 2, "C1", 3000))};
  t.AddRows(listed);
  conn->Exec("UPDATE [ProcData] SET [PartCode] = 0 WHERE [RcdNo] = 60003");
  listed[2].PartCode = 0;

  rbdbtest::TakeVmSteps(*conn, "SELECT rowid");
  std::vector<std::int64_t> rowids;
  ASSERT_TRUE(FindListedRows(*conn, listed, rowids));
  EXPECT_LT(rbdbtest::TakeVmSteps(*conn, "SELECT rowid"), 3 * 200);
  ASSERT_EQ(rowids.size(), 3u);
  for (std::size_t i = 0; i < rowids.size(); ++i)
    EXPECT_EQ(std::get<std::int64_t>(
                  conn->QueryValue("SELECT [RcdNo] FROM [ProcData] WHERE rowid = ?", {rowids[i]})),
              60001 + static_cast<std::int64_t>(i));
}

// The base is the number new lines continue after: the largest number the project has given,
// above its largest line when the top lines were deleted, and the largest line's in an older
// project without the numbering, opened read-only too.
TEST_F(FabBookLines, TheBaseIsTheLargestNumberGiven) {
  t.AddRows({Numbered(5, CFabFixture::Line(kBeam, 1, "G1", 5000))});
  auto conn = CDbConnection::Get(t.fx.ProjectDb());
  SetLastGivenRcdNo(*conn, 40);
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  EXPECT_EQ(base, 40);

  conn->Exec("DROP TABLE [ProcDataNumber]");
  conn->Exec("DROP TABLE [ProcDataHand]");
  CDbConnection::ReleaseAll();
  CDbConnection::Get(t.fx.ProjectDb())->Exec("PRAGMA query_only = ON");
  std::string error;
  base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base, &error)) << error;
  EXPECT_EQ(base, 5);
  EXPECT_FALSE(CDbConnection::Get(t.fx.ProjectDb())->TableExists("ProcDataNumber"));
  CDbConnection::Get(t.fx.ProjectDb())->Exec("PRAGMA query_only = OFF");
}

// Lines numbered past six digits are listed under the condition an older program saved (record
// numbers 1 to 999,999, no kind codes) and shown whole; near the largest number a line can hold,
// a new line and a copy take the numbers left and are refused, writing nothing, once none is.
TEST_F(FabBookLines, LinesPastSixDigitsAreListedAndNewOnesStopAtTheLargestNumber) {
  CSearchCondition older;
  InitSearchCondition(&older, 51);
  older.EndRcdNo = 999999;
  CCtrlDBSerachMode mode;
  mode.m_strFolder = app.ProjectFolder;
  ASSERT_TRUE(mode.SaveCondition(&older, app.Parts));
  dbtest::ForgetKindCodes(t.fx.ProjectDb());
  app.LoadSearchCondition(dbtest::NoFault());
  t.AddRows({Numbered(5, CFabFixture::Line(kBeam, 1, "G1", 5000)),
             Numbered(1000005, CFabFixture::Line(kBeam, 1, "G2", 5000)),
             Numbered(kLargestRcdNo - 3, CFabFixture::Line(kColumn, 2, "C1", 3000))});
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  EXPECT_EQ(Numbers(), (std::vector<int>{5, 1000005, kLargestRcdNo - 3}));
  EXPECT_EQ(FabColumnText(app, app.Lines[0], 0), "00005");
  EXPECT_EQ(FabColumnText(app, app.Lines[1], 0), "1000005");
  EXPECT_EQ(FabColumnText(app, app.Lines[2], 0), "2147483644");

  CFabBookLine fresh = CFabFixture::Line(kBeam, 1, "G3", 4000);
  ASSERT_EQ(SaveFabLine(app.ProjectFolder, fresh, CFabBookLine{}, base), EFabWrite::Done);
  EXPECT_EQ(fresh.RcdNo, kLargestRcdNo - 2);
  ASSERT_TRUE(CopyFabBookLines(app, {0, 1}, {}, base));
  EXPECT_EQ(base, kLargestRcdNo);
  const std::size_t rows = t.Rows().size();

  std::string error;
  CFabBookLine refused = CFabFixture::Line(kBeam, 1, "G4", 4000);
  EXPECT_EQ(SaveFabLine(app.ProjectFolder, refused, CFabBookLine{}, base, &error),
            EFabWrite::Failed);
  EXPECT_EQ(error, RcdNoUsedUpText());
  EXPECT_EQ(refused.RcdNo, 0);
  error.clear();
  EXPECT_FALSE(CopyFabBookLines(app, {0}, {}, base, nullptr, &error));
  EXPECT_EQ(error, RcdNoUsedUpText());
  EXPECT_EQ(base, kLargestRcdNo);
  EXPECT_EQ(t.Rows().size(), rows);
}

TEST_F(FabBookLines, AnEditWritesIntoTheRowHoldingTheListedLine) {
  t.AddRows({Numbered(4, CFabFixture::Line(kBeam, 1, "G1", 5000)),
             Numbered(4, CFabFixture::Line(kBeam, 1, "G2", 5000))});
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  ASSERT_EQ(app.Lines[1].Mark, "G2");
  CFabBookLine edited = app.Lines[1];
  edited.TotalLength = 4200;
  ASSERT_EQ(SaveFabLine(app.ProjectFolder, edited, app.Lines[1], base), EFabWrite::Done);
  const auto rows = t.Rows();
  EXPECT_NE(rows[0].find(" G1 主筋 1001 1003 0 1001 5000 "), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find(" G2 主筋 1001 1003 0 1001 4200 "), std::string::npos) << rows[1];
}

// A calculated line the book books under another floor, group, mark or kind names another
// member: it leaves the record of the save that wrote it (split around it), so its former member's
// recalculation leaves it and the key of the member it now names finds it; one whose other values
// change stays its member's. The record names fewer lines, never another.
TEST_F(FabBookLines, ALineBookedUnderAnotherMemberLeavesItsRecord) {
  struct Case {
    const char* name;
    std::function<void(CFabBookLine&)> edit;
    bool leaves;
  } cases[] = {
      {"floor", [](CFabBookLine& l) { l.FloorIndex = 3; }, true},
      {"group", [](CFabBookLine& l) { l.Group = "X2"; }, true},
      {"mark", [](CFabBookLine& l) { l.Mark = "C2"; }, true},
      {"kind, as 雑", [](CFabBookLine& l) { l.PartCode = 1013; }, true},
      {"length", [](CFabBookLine& l) { l.TotalLength = 4200; }, false},
  };
  const CMemberLinesKey c1{{kColumn}, "X1", {"C1"}, 2, {}, EMemberProgram::Column};
  const CMemberLinesKey c2{{kColumn}, "X1", {"C2"}, 2, {}, EMemberProgram::Column};
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, c1}, {2, c2}};
  const auto db = CDbConnection::Get(t.fx.ProjectDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteEveryLine(*db);
    // Column 1's save of three lines, recorded under it.
    CProcDataArray saved;
    for (int length : {3000, 3100, 3200}) saved.push_back(CFabFixture::Line(kColumn, 2, "C1", length));
    std::int32_t last = 0;
    const std::optional<CLineRecord> owner = LinesOwner(1, c1);
    ASSERT_TRUE(SaveToProcData(app.ProjectFolder, saved, last, nullptr, &*owner));
    const std::vector<CLineRecord> recorded = ReadMemberRecords(*db, EMemberProgram::Column);
    ASSERT_EQ(recorded.size(), 1u);

    std::int32_t base = 0;
    ASSERT_TRUE(QueryFabBookLines(app, base));
    ASSERT_EQ(app.Lines.size(), 3u);
    CFabBookLine edited = app.Lines[1];
    c.edit(edited);
    ASSERT_EQ(SaveFabLine(app.ProjectFolder, edited, app.Lines[1], base), EFabWrite::Done);

    const CFoundLines first = FindMemberLines(*db, keys, {1});
    EXPECT_EQ(first.RecordedLines, c.leaves ? 2 : 3);
    EXPECT_TRUE(first.RowIds.empty());
    EXPECT_EQ(CountRecordedLines(*db, recorded[0]), c.leaves ? 2 : 3) << "the record as read";
    // The line moved to column 2 is found by its key; the 雑 line by no column's.
    EXPECT_EQ(FindMemberLines(*db, keys, {2}).Count(), c.name == std::string("mark") ? 1 : 0);
    // Column 1's recalculation deletes what its record (its pieces) names.
    {
      CTransaction tx(db);
      EXPECT_EQ(DeleteRecordedLines(*db, recorded[0]), c.leaves ? 2 : 3);
      tx.Commit();
    }
    EXPECT_EQ(t.Rows().size(), c.leaves ? 1u : 0u);
    EXPECT_TRUE(ReadMemberRecords(*db, EMemberProgram::Column).empty());
  }
}

// The calculation run's emptying by program deletes the program's recorded lines and its kinds'
// lines found by key: a line the book booked as 雑 stays, one it moved to another column goes.
TEST_F(FabBookLines, EmptyingByProgramLeavesALineTheBookBookedAsMisc) {
  const CMemberLinesKey c1{{kColumn}, "X1", {"C1"}, 2, {}, EMemberProgram::Column};
  CProcDataArray saved;
  for (int length : {3000, 3100, 3200}) saved.push_back(CFabFixture::Line(kColumn, 2, "C1", length));
  std::int32_t last = 0;
  const std::optional<CLineRecord> owner = LinesOwner(1, c1);
  ASSERT_TRUE(SaveToProcData(app.ProjectFolder, saved, last, nullptr, &*owner));
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base));
  CFabBookLine misc = app.Lines[0], moved = app.Lines[2];
  misc.PartCode = 1013;
  moved.Mark = "C2";
  ASSERT_EQ(SaveFabLine(app.ProjectFolder, misc, app.Lines[0], base), EFabWrite::Done);
  ASSERT_EQ(SaveFabLine(app.ProjectFolder, moved, app.Lines[2], base), EFabWrite::Done);
  const auto db = CDbConnection::Get(t.fx.ProjectDb());
  {
    CTransaction tx(db);
    DeleteProgramLines(*db, {EMemberProgram::Column});
    tx.Commit();
  }
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [ProcData]")), 1);
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT [PartCode] FROM [ProcData]")), 1013);
}

TEST_F(FabBookLines, FailedSaveKeepsLineAndBase) {
  CDbConnection::Get(t.fx.ProjectDb())->Exec("DROP TABLE [ProcData]");
  std::int32_t base = 3;
  CFabBookLine fresh = CFabFixture::Line(kBeam, 1, "G2", 4000);
  std::string error;
  EXPECT_EQ(SaveFabLine(app.ProjectFolder, fresh, CFabBookLine{}, base, &error),
            EFabWrite::Failed);
  EXPECT_EQ(fresh.RcdNo, 0);
  EXPECT_EQ(base, 3);
  CFabBookLine listed = Numbered(2, CFabFixture::Line(kBeam, 1, "G1", 4000));
  error.clear();
  EXPECT_EQ(SaveFabLine(app.ProjectFolder, listed, listed, base, &error), EFabWrite::Failed);
  EXPECT_FALSE(error.empty());
}

TEST(FabBookNextLine, KeepsTheHeaderOfTheSavedLine) {
  CFabBookLine saved = CFabFixture::Line(kBeam, 3, "G1", 5000, 4);
  saved.RcdNo = 12;
  saved.AnyCode = 9;
  saved.MatrialTypeIndex = 1;
  saved.Multiple = 2;
  saved.SubMultiple = 3;
  saved.SumPiece = 24;
  saved.StandardLengthCode = 4;
  saved.CutCount = 1;
  const CFabBookLine next = NextFabLine(saved, 5);
  CFabBookLine expected;
  expected.DateYY = 26;
  expected.DateMM = 12;
  expected.DateDD = 1;
  expected.DateHH = 9;
  expected.AnyCode = 5;
  expected.PartCode = kBeam;
  expected.FloorIndex = 3;
  expected.Mark = "G1";
  expected.PartName = "主筋";
  expected.TypeCode = 1001;
  expected.MatrialCode = kSD345;
  expected.MatrialTypeIndex = 1;
  expected.SizeCode = kD13;
  expected.Multiple = 1;
  expected.SubMultiple = 1;
  expected.Group = "X1";
  EXPECT_EQ(next, expected);
}

}  // namespace
