// Section registers: where columns land in the records, and the girder-section lookup.
#include <gtest/gtest.h>

#include "common/db/sectiontables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// Checks the section recordsets against a fresh fixture project, going round the database in two
// directions. Girder sections are written through a recordset and looked up again through a second
// one by mark and floor, so what the tests see has passed through the stored row. The column test
// goes the other way: it inserts rows by column name in plain SQL and reads them with GetRecord,
// so a column bound to the wrong field shows up as a wrong number. The tests share state through
// the project database of fx, and a row must be in place before the recordset that reads it is
// opened.
class SectionTablesTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  // Stores one section through AddNew, SetRecord and Update, in that order and while the open
  // guard is still in scope. SizeX[0] is derived from the number, so section 2 gets 402 and no two
  // sections have the same size.
  void AddGirderSection(int rcdNo, const std::string& mark, int floor, int statusType = 0) {
    CCtrlDBPartGirder rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBPartGirder> open(rs);
    rs.AddNew();
    CPartGirderRecord r;
    r.RcdNo = rcdNo;
    r.Mark = mark;
    r.Floor = floor;
    r.StatusType = statusType;
    r.SizeX[0] = 400 + rcdNo;
    rs.SetRecord(r);
    rs.Update();
  }

  // Gives the number of the section found, or -1 for none, so test sections need numbers other
  // than -1. The record is copied to out on a miss too, which the not-found check below depends
  // on.
  int Lookup(const std::string& mark, int floor, CPartGirderRecord* out = nullptr) {
    CCtrlDBPartGirder rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartGirderRecord r;
    const bool found = rs.LoadSectionForSpan(mark, floor, r);
    if (out) *out = r;
    return found ? r.RcdNo : -1;
  }
};

TEST_F(SectionTablesTest, GirderLookupPrefersTheFloorAndComparesMarksExactly) {
  AddGirderSection(1, "G1", -1);
  AddGirderSection(2, "G1", 3);
  AddGirderSection(3, "G1'", -1);
  AddGirderSection(4, "大梁A", 5);
  AddGirderSection(5, "g2", -1);
  AddGirderSection(6, "x' OR '1'='1", -1);

  struct Case {
    const char* mark;
    int floor;
    int expected;
  };
  // G1 on floor 3 takes section 2, stored for that floor, while floor 5 falls back to section 1,
  // stored with floor -1. 大梁A has no such fallback row, so floor 4 finds nothing. G2 does not
  // match g2, and marks with quotes are compared as plain text: the one that no section bears
  // gives -1.
  const Case cases[] = {
      {"G1", 3, 2},  {"G1", 5, 1},      {"G1'", 5, 3},      {"大梁A", 5, 4},
      {"大梁A", 4, -1}, {"G2", 1, -1}, {"g2", 1, 5},        {"G1' OR '1'='1", 1, -1},
      {"x' OR '1'='1", 2, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(Lookup(c.mark, c.floor), c.expected) << c.mark;

  // Not found: the record is as InitRecord leaves it.
  CPartGirderRecord r;
  Lookup("none", 1, &r);
  CPartGirderRecord init;
  ASSERT_TRUE(CCtrlDBPartGirder::InitRecord(&init));
  EXPECT_EQ(r, init);
  EXPECT_EQ(init.Floor, -1);
  EXPECT_EQ(init.BerryFPitch[2], 1000);
  EXPECT_EQ(init.BerryFSize[0], 10);
  EXPECT_FALSE(CCtrlDBPartGirder::InitRecord(nullptr));
}

TEST_F(SectionTablesTest, PositionTextsComeWithLayoutSixOnly) {
  AddGirderSection(7, "G7", -1, 6);
  AddGirderSection(8, "G8", -1, 0);
  auto db = CDbConnection::Get(fx.ProjectDb());
  // Both sections get the same text row, so the empty text of G8 below can come only from its
  // StatusType 0.
  for (int n : {7, 8})
    db->Exec("INSERT INTO [PartGirderStr] VALUES (?, 'X1端', '中央', '他端')", {std::int64_t{n}});
  CPartGirderRecord r;
  Lookup("G7", 1, &r);
  EXPECT_EQ(r.PartStr[0], "X1端");
  EXPECT_EQ(r.PartStr[2], "他端");
  Lookup("G8", 1, &r);
  EXPECT_EQ(r.PartStr[0], "");

  // A section without a text row: true, three empty texts.
  CCtrlDBPartGirderStr texts;
  texts.m_strFolder = fx.ProjectFolder();
  // A leftover text shows that LoadByRcdNo clears the field when it finds no row, rather than
  // leaving it as it was.
  r.PartStr[1] = "old";
  EXPECT_TRUE(texts.LoadByRcdNo(99, r));
  EXPECT_EQ(r.PartStr[1], "");
}

TEST_F(SectionTablesTest, ColumnsBoundOutOfOrderLandInTheirRecordFields) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("INSERT INTO [PartSlab] ([RcdNo], [ShortUpper2Size1], [ShortUpper2Pitch], "
           "[ShortLower0Size0]) VALUES (1, 13, 200, 16)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [PartWall] ([RcdNo], [Force011Piece], [Force020Size], "
           "[Force020Piece], [Force021Size]) VALUES (1, 3, 19, 4, 22)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [PartGirder] ([RcdNo], [MainSizeU1], [MainSizeD2], [MainSizeU21], "
           "[MainPieceU12]) VALUES (1, 25, 22, 19, 5)");
  dbtest::FillEveryTableAsWritten(*db);

  CCtrlDBPartSlab slab;
  slab.m_strFolder = fx.ProjectFolder();
  CPartSlabRecord s;
  s.Size0 = 10;  // a "[PartSlabSub]" value: left alone
  {
    CRecordsetOpen<CCtrlDBPartSlab> open(slab);
    slab.GetRecord(s);
  }
  EXPECT_EQ(s.Bar[0][0][2][1], 13);
  EXPECT_EQ(s.Bar[0][0][2][2], 200);  // record field 15
  EXPECT_EQ(s.Bar[0][1][0][0], 16);   // record field 16
  EXPECT_EQ(s.Size0, 10);

  CCtrlDBPartWall wall;
  wall.m_strFolder = fx.ProjectFolder();
  CPartWallRecord w;
  {
    CRecordsetOpen<CCtrlDBPartWall> open(wall);
    wall.GetRecord(w);
  }
  // The first index follows the two last digits of the column name as 2 x middle + last: Force011
  // is 2 x 1 + 1 = 3, Force020 is 4 and Force021 is 5. The second index is 0 for the size and 1
  // for the piece count.
  EXPECT_EQ(w.Force[3][1], 3);
  EXPECT_EQ(w.Force[4][0], 19);  // record field 60
  EXPECT_EQ(w.Force[4][1], 4);   // record field 61
  EXPECT_EQ(w.Force[5][0], 22);

  CCtrlDBPartGirder girder;
  girder.m_strFolder = fx.ProjectFolder();
  CPartGirderRecord g;
  g.PartStr[0] = "kept";
  {
    CRecordsetOpen<CCtrlDBPartGirder> open(girder);
    girder.GetRecord(g);
  }
  EXPECT_EQ(g.MainSizeU[1], 25);  // the layer-0 size appears twice in the record
  EXPECT_EQ(g.MainSizeUL[0][1], 25);
  EXPECT_EQ(g.MainSizeD[2], 22);
  EXPECT_EQ(g.MainSizeDL[0][2], 22);
  // The size fields take the layer first, so [MainSizeU21] is layer 2, position 1. The piece
  // fields below take the position first.
  EXPECT_EQ(g.MainSizeUL[2][1], 19);
  EXPECT_EQ(g.MainPieceU[1][2], 5);  // position 1, layer 2
  EXPECT_EQ(g.PartStr[0], "kept");

  // The layer-0 sizes are written back from the three-layer fields.
  g.MainSizeU[1] = 99;
  // The two copies of the size now disagree on purpose; the stored 29 tells which one SetRecord
  // takes.
  g.MainSizeUL[0][1] = 29;
  {
    CRecordsetOpen<CCtrlDBPartGirder> open(girder);
    girder.Edit();
    girder.SetRecord(g);
    girder.Update();
  }
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT [MainSizeU1] FROM [PartGirder]")), 29);
}

}  // namespace
