// The master store of the member programs: loading the masters, settings and stock grid, and
// the lookups over them.
#include <gtest/gtest.h>

#include "common/db/testing/dbfixture.h"
#include "common/rebar/masterstore.h"
#include "common/rebar/procdatarecord.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// Sizes coded 13, 1003 and 2013, two of them 13 mm; grades 1001 and 1003; one member kind.
CMasterStore SmallStore() {
  CMasterStore s;
  s.m_nSizeCount = 3;
  s.m_Sizes[0] = {13, "D13", 0.995, 13, 1, 1, 0};
  s.m_Sizes[1] = {1003, "D19", 2.25, 19, 1, 1, 0};
  s.m_Sizes[2] = {2013, "S13", 1.04, 13, 1, 1, 1};
  s.m_nMaterialCount = 2;
  s.m_Materials[0] = {1001, "SD295A", 0};
  s.m_Materials[1] = {1003, "SD345", 0};
  s.m_nPartCount = 1;
  s.m_Parts[0] = {1007, "梁", 1007, 1, 0};
  return s;
}

void SetRange(CMasterStore& s, int r, int lower, int upper, int grade) {
  s.m_MethodGeneral[kMethodGeneralSizeRange0 + 2 * r] = lower;
  s.m_MethodGeneral[kMethodGeneralSizeRange0 + 2 * r + 1] = upper;
  s.m_MethodGeneral[kMethodGeneralGradeIndex0 + r] = grade;
}

TEST(MasterStoreTest, SizeAndNameLookups) {
  const CMasterStore s = SmallStore();
  struct Case {
    const char* what;
    int got, expected;
  };
  const Case cases[] = {
      {"in series 1 only codes from 2001", s.GetSizeCodeInSeries(13, 1), 2013},
      {"series 0 takes the first", s.GetSizeCodeInSeries(13, 0), 13},
      {"series 2 needs 3001 or more", s.GetSizeCodeInSeries(13, 2), -1},
      {"code of a diameter", s.GetSizeCode(19), 1003},
      {"a diameter loaded twice gives the first code", s.GetSizeCode(13), 13},
      {"unused entries never match", s.GetSizeCode(-1), -1},
      {"index of a diameter", s.GetSizeIndex(19), 1},
      {"index of a diameter loaded twice", s.GetSizeIndex(13), 0},
      {"no such diameter", s.GetSizeIndex(22), -1},
      {"index of a size code", s.FindSizeIndex(2013), 2},
      {"index of a grade code", s.FindMaterialIndex(1003), 1},
      {"unknown grade", s.FindMaterialIndex(1002), -1},
      {"diameter of a code", s.GetSizeValue(2013), 13},
      {"diameter of an unknown code", s.GetSizeValue(7), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(s.GetSizeName(1003), "D19");
  EXPECT_EQ(s.GetSizeName(7), "");
  EXPECT_EQ(s.GetMaterialName(1003), "SD345");
  EXPECT_EQ(s.GetPartName(1007), "梁");
  EXPECT_EQ(s.GetPartName(1), "");
}

TEST(MasterStoreTest, SizeCodeForAGrade) {
  CMasterStore s;
  struct Case {
    int diameter, grade, code;
  };
  // Without sizes nothing is found, not even for grade 1001.
  for (const auto& c : {Case{13, 1001, -1}, Case{13, 1003, -1}})
    EXPECT_EQ(s.GetSizeCodeForMatrial(c.diameter, c.grade), c.code);

  s.m_nSizeCount = 6;
  s.m_Sizes[0] = {13, "X13", 1, 13, 1, 1, 0};  // a name of no series
  s.m_Sizes[1] = {14, "D13", 1, 13, 1, 1, 0};
  s.m_Sizes[2] = {2013, "U13", 1, 13, 1, 1, 0};
  s.m_Sizes[3] = {3013, "S13", 1, 13, 1, 1, 0};
  s.m_Sizes[4] = {4013, "", 1, 13, 1, 1, 0};
  s.m_Sizes[5] = {1003, "D19", 1, 19, 1, 1, 0};
  const Case cases[] = {
      {13, 1001, 13},    // grade 1001: any name, the first of the diameter
      {13, 1003, 14},    // below 2000: "D13"
      {13, 1999, 14},
      {13, 2001, 2013},  // below 3000: "U13"
      {13, 3001, 3013},  // below 4000: "S13"
      {13, 4000, 4013},  // from 4000: an empty name
      {19, 2001, -1},    // no "U19"
      {16, 1001, -1},    // no such diameter
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.GetSizeCodeForMatrial(c.diameter, c.grade), c.code)
        << c.diameter << " for grade " << c.grade;
}

TEST(MasterStoreTest, GradeByDiameterRanges) {
  CMasterStore s = SmallStore();
  s.m_nMaterialCount = 3;
  s.m_Materials[2] = {1005, "SD490", 0};
  struct Case {
    const char* what;
    int diameter, series, code;
  };
  // Ranges (10, 16) grade 0 and (19, 0) grade 2.
  SetRange(s, 0, 10, 16, 0);
  SetRange(s, 1, 19, 0, 2);
  SetRange(s, 2, 0, -1, 1);  // holds no diameter
  SetRange(s, 3, 0, -1, 1);
  const Case cases[] = {
      {"D13 in the first range", 13, 0, 1001},
      {"D25: an upper bound of 0 is open", 25, 0, 1005},
      {"D8 in no range", 8, 0, 0},
      {"series 1", 13, 1, 2001},
      {"series 2", 13, 2, 3001},
      {"any other series", 13, 7, 3001},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.GetMatrialCodeForSize(c.diameter, c.series), c.code) << c.what;
  EXPECT_EQ(s.GetMatrialIndexForSize(8), -1);

  // (0, 0) first gives every diameter the first range's grade.
  SetRange(s, 0, 0, 0, 1);
  for (int d : {8, 13, 25, 51}) EXPECT_EQ(s.GetMatrialCodeForSizeD(d), 1003) << d;
  // A grade index past the loaded grades, or a cleared range (-1), gives no grade.
  SetRange(s, 0, 0, 0, 5);
  EXPECT_EQ(s.GetMatrialCodeForSizeD(13), 0);
  SetRange(s, 0, 0, 0, -1);
  EXPECT_EQ(s.GetMatrialCodeForSizeD(13), 0);

  // The slab program reads a lower bound of 0 as a range not in use: the next range decides.
  using Zero = CMasterStore::ELowerBoundZero;
  SetRange(s, 0, 0, 0, 1);
  EXPECT_EQ(s.GetMatrialIndexForSize(13), 1);
  EXPECT_EQ(s.GetMatrialIndexForSize(13, Zero::NotInUse), -1);
  EXPECT_EQ(s.GetMatrialIndexForSize(38, Zero::NotInUse), 2);
  EXPECT_EQ(s.GetMatrialCodeForSize(38, 0, Zero::NotInUse), 1005);
  EXPECT_EQ(s.GetMatrialCodeForSize(13, 0, Zero::NotInUse), 0);
  SetRange(s, 0, 10, 16, 0);
  EXPECT_EQ(s.GetMatrialIndexForSize(38, Zero::NotInUse), 2);
  EXPECT_EQ(s.GetMatrialIndexForSize(13, Zero::NotInUse), 0);
}

TEST(MergeFabLineTest, EqualLinesMergeAndOthersAppend) {
  CProcDataRecord first;
  first.Mark = "F1";
  first.PartName = "ベース筋";
  first.Group = "A";
  first.TypeCode = 7;
  first.SizeCode = 1003;
  first.MatrialCode = 1003;
  first.PartLength[0] = 1500;
  first.PartLength[1] = 300;
  first.TotalLength = 1800;
  first.Piece = 4;
  first.SumPiece = 4;
  first.Multiple = 2;
  first.CutCount = 1;
  first.PressJointCount = 1;
  first.WeldCount = 1;

  CProcDataArray lines;
  MergeFabLine(first, lines);

  // Equal but for Multiple, and with the total left to the segments: merged.
  CProcDataRecord same = first;
  same.Multiple = 5;
  same.TotalLength = 0;
  same.Piece = 3;
  same.SumPiece = 6;
  same.RcdNo = 99;
  EXPECT_TRUE(MergeFabLine(same, lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Multiple, 2);
  EXPECT_EQ(lines[0].Piece, 7);
  EXPECT_EQ(lines[0].SumPiece, 10);
  EXPECT_EQ(lines[0].CutCount, 2);
  EXPECT_EQ(lines[0].PressJointCount, 2);
  EXPECT_EQ(lines[0].WeldCount, 2);
  EXPECT_EQ(lines[0].RcdNo, 0);

  // Lines that differ in one compared value are appended.
  struct Case {
    const char* what;
    void (*change)(CProcDataRecord&);
  };
  const Case differing[] = {
      {"a trailing blank in Group", [](CProcDataRecord& l) { l.Group = "A "; }},
      {"another total", [](CProcDataRecord& l) { l.TotalLength = 1900; }},
      {"another segment", [](CProcDataRecord& l) { l.PartLength[19] = 1; }},
      {"another series", [](CProcDataRecord& l) { l.MatrialTypeIndex = 1; }},
      {"another floor", [](CProcDataRecord& l) { l.FloorIndex = 1; }},
      {"another mark", [](CProcDataRecord& l) { l.Mark = "F2"; }},
  };
  for (const auto& c : differing) {
    CProcDataArray two{lines[0]};
    CProcDataRecord other = first;
    c.change(other);
    MergeFabLine(other, two);
    EXPECT_EQ(two.size(), 2u) << c.what;
    EXPECT_EQ(two[0].Piece, 7) << c.what;
  }
  // A total filled from the segments is kept on an appended line.
  CProcDataRecord open;
  open.PartLength[0] = 1000;
  open.PartLength[2] = 250;
  MergeFabLine(open, lines);
  EXPECT_EQ(lines.back().TotalLength, 1250);
}

TEST(MergeFabLineTest, TheSlabProgramDropsEmptyLines) {
  CProcDataRecord empty;  // total and every segment 0
  CProcDataRecord negative;
  negative.PartLength[0] = 200;
  negative.PartLength[1] = -300;
  CProcDataArray lines;
  MergeFabLine(empty, lines, EEmptyLine::Drop);
  MergeFabLine(negative, lines, EEmptyLine::Drop);
  EXPECT_TRUE(lines.empty());
  MergeFabLine(empty, lines);
  EXPECT_EQ(lines.size(), 1u);  // other programs keep them

  // Equal lines still fold: 2 + 3 pieces become one line of 5.
  CProcDataRecord bar;
  bar.PartLength[0] = 3000;
  bar.Piece = 2;
  CProcDataArray merged;
  MergeFabLine(bar, merged, EEmptyLine::Drop);
  bar.Piece = 3;
  MergeFabLine(bar, merged, EEmptyLine::Drop);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].Piece, 5);
}

class MasterStoreLoadTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  std::shared_ptr<CDbConnection> Control() { return CDbConnection::Get(fx.ControlDb()); }
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(fx.ProjectDb()); }
};

TEST_F(MasterStoreLoadTest, CapacitiesKeepTheFirstRows) {
  auto control = Control();
  // 22 seeded sizes, codes up to 3004; nine more sort after them.
  for (int i = 0; i < 9; ++i)
    control->Exec("INSERT INTO [SizeInfo] VALUES (?, ?, 1.0, ?, 1, 1, 0)",
                  {std::int64_t{3100 + i}, "T" + std::to_string(i), std::int64_t{60 + i}});
  CMasterStore s;
  s.LoadSizes(fx.ProgramFolder());
  ASSERT_EQ(s.m_nSizeCount, 30);
  EXPECT_EQ(s.m_Sizes[0].Code, 1000);
  EXPECT_EQ(s.m_Sizes[29].Code, 3107);
  EXPECT_EQ(s.FindSizeIndex(3108), -1);
  s.LoadMaterials(fx.ProgramFolder());
  EXPECT_EQ(s.m_nMaterialCount, 9);
  EXPECT_EQ(s.m_Materials[0].Code, 1001);  // table order, not code order

  auto db = Project();
  db->Exec("INSERT INTO [FloorInfo] VALUES (3, '3F', 7000, 1)");
  s.LoadFloors(fx.ProjectFolder());
  EXPECT_EQ(s.m_Floors.Count, 51);
  EXPECT_EQ(s.m_FloorNames[3], "3F");
}

TEST_F(MasterStoreLoadTest, StockRowsNamingWhatIsNotLoadedAreSkipped) {
  auto db = Project();
  // Grade 1003 (SD345, index 2) and size 1003 (D19, index 3) are loaded; 3500..12000 mm are the
  // flagged standard lengths.
  db->Exec("INSERT INTO [StockList] VALUES (1003, 1003, 4000, 1)");
  db->Exec("INSERT INTO [StockList] VALUES (1003, 1003, 4200, 1)");  // no such stock length
  db->Exec("INSERT INTO [StockList] VALUES (4711, 1003, 4500, 1)");  // grade not loaded
  db->Exec("INSERT INTO [StockList] VALUES (1003, 9999, 5000, 1)");  // size not loaded
  db->Exec("INSERT INTO [StockList] VALUES (1003, 1003, 0, 1)");     // an empty place
  CMasterStore s;
  s.LoadSizes(fx.ProgramFolder());
  s.LoadMaterials(fx.ProgramFolder());
  s.LoadStock(fx.ProgramFolder(), fx.ProjectFolder());
  ASSERT_EQ(s.m_nStockLengthCount, 18);
  EXPECT_EQ(s.FindStockLengthIndex(0), -1);

  const CStockCell& cell = s.m_StockTable[2][3];
  EXPECT_EQ(cell.MatrialCode, 1003);
  EXPECT_EQ(cell.SizeIndex, 3);
  EXPECT_EQ(std::count(std::begin(cell.Flags), std::end(cell.Flags), 1), 1);
  EXPECT_EQ(cell.Flags[s.FindStockLengthIndex(4000)], 1);
  int filled = 0;
  for (const auto& row : s.m_StockTable)
    for (const auto& c : row) filled += c.MatrialCode != 0;
  EXPECT_EQ(filled, 1);

  // Read again (a window's calculation starting) after the row was deleted: no flag stays.
  db->Exec("DELETE FROM [StockList]");
  s.LoadStock(fx.ProgramFolder(), fx.ProjectFolder());
  EXPECT_EQ(s.m_StockTable[2][3], CStockCell{});
}

// A store that loads no stock holds no grid, yet reads as one of empty cells; a copied store
// holds a grid of its own.
TEST(MasterStoreStockGrid, ReadsEmptyUntilWrittenAndIsCopiedWhole) {
  CMasterStore s;
  const CMasterStore& unloaded = s;
  int rows = 0, filled = 0;
  for (const auto& row : unloaded.m_StockTable) {
    ++rows;
    for (const auto& cell : row) filled += cell != CStockCell{};
  }
  EXPECT_EQ(rows, kMaxMaterials);
  EXPECT_EQ(filled, 0);
  EXPECT_EQ(unloaded.m_StockTable[kMaxMaterials - 1][kMaxSizes - 1], CStockCell{});

  s.m_StockTable[2][3].MatrialCode = 1003;
  s.m_StockTable[2][3].Flags[0] = 1;
  CMasterStore copy = s;
  s.m_StockTable[2][3].Flags[0] = 0;
  EXPECT_EQ(copy.m_StockTable[2][3].MatrialCode, 1003);
  EXPECT_EQ(copy.m_StockTable[2][3].Flags[0], 1);
  copy = CMasterStore{};
  EXPECT_EQ(copy.m_StockTable[2][3], CStockCell{});
  EXPECT_EQ(s.m_StockTable[2][3].MatrialCode, 1003);
}

// A settings table that cannot be read (lost while the project is open, a damaged value) leaves
// its block as it was, and loading goes on; the first such table is kept in words, naming the
// setting, the file and why, for the program to tell and calculate nothing from. A table without
// a row keeps its block too, and is no fault.
TEST_F(MasterStoreLoadTest, ASettingsTableThatCannotBeReadIsKeptAsTheFault) {
  auto db = Project();
  db->Exec("DROP TABLE [MethodAll]");
  db->Exec("INSERT INTO [StockList] ([MatrialCode], [SizeCode], [Length], [Flag]) "
           "VALUES (1001, 1000, 'abc', 1)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodGeneral] ([m_Siz00], [m_MatrialIndex00]) VALUES (10, 2)");
  dbtest::FillEveryTableAsWritten(*db);
  CMasterStore s;
  s.m_MethodAll[kMethodAllRem1600] = 8;
  EXPECT_FALSE(s.LoadMethodAll(fx.ProjectFolder()));
  EXPECT_EQ(s.m_MethodAll[kMethodAllRem1600], 8);
  const std::string fault = s.m_UnreadableSetting;
  EXPECT_EQ(fault.rfind(std::string(kSettingOverallSpec) + "を読めません。\n" + fx.ProjectDb(), 0),
            0u)
      << fault;
  EXPECT_TRUE(s.LoadMethodGeneral(fx.ProjectFolder()));
  EXPECT_EQ(s.m_MethodGeneral[kMethodGeneralSizeRange0], 10);
  s.LoadStock(fx.ProgramFolder(), fx.ProjectFolder());
  EXPECT_EQ(s.m_nStockLengthCount, 18);
  EXPECT_EQ(s.m_UnreadableSetting, fault) << "the first fault is kept";
  CMasterStore stock;
  stock.LoadStock(fx.ProgramFolder(), fx.ProjectFolder());
  EXPECT_EQ(stock.m_UnreadableSetting.rfind(std::string(kSettingStockInUse) + "を読めません。", 0),
            0u)
      << stock.m_UnreadableSetting;
  db->Exec("DELETE FROM [MethodGeneral]");
  CMasterStore noRow;
  EXPECT_FALSE(noRow.LoadMethodGeneral(fx.ProjectFolder()));
  EXPECT_EQ(noRow.m_UnreadableSetting, "");

  // A project folder without a database: nothing is read or raised, and the fault is kept.
  CMasterStore empty;
  EXPECT_FALSE(empty.LoadMethodGeneral(fx.ProjectFolder() + "/none"));
  empty.LoadFloors(fx.ProjectFolder() + "/none");
  EXPECT_EQ(empty.m_FloorNames[0], "");
  EXPECT_NE(empty.m_UnreadableSetting, "");
}

}  // namespace
