// The wall program's start-up and the calculation of one registration: the section lookup
// with bound mark and floor, the bars and lines, and the member kind of the extension settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/db/dbfault.h"
#include "common/db/sectiontables.h"
#include "common/platform/text.h"
#include "members/common/testing/memberapptest.h"
#include "members/wall/tests/walltestdata.h"
#include "members/wall/wallcalc.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace membertest;
using WallCalcTest = CMemberAppTest;

void AddSection(const std::shared_ptr<CDbConnection>& db, int rcdNo, const std::string& mark,
                int floor, int thickness) {
  db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness], "
           "[VerHorType00Size0], [VerHorType00Pitch]) VALUES (?, ?, ?, ?, 13, 200)",
           {std::int64_t{rcdNo}, mark, std::int64_t{floor}, std::int64_t{thickness}});
  dbtest::FillEveryTableAsWritten(*db);
}

TEST_F(WallCalcTest, StartUpReadsTheWallSettings) {
  ChooseProject();
  auto db = Project();
  db->Exec("INSERT INTO [MethodWall] ([InnerSpace]) VALUES (30)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodWall] ([InnerSpace]) VALUES (40)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [CalcMethodWall] ([VerticalPosition]) VALUES (100)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [CalcMethodWall] ([VerticalPosition]) VALUES (150)");
  dbtest::FillEveryTableAsWritten(*db);
  CCountingApp<CWallApp> app;
  EXPECT_EQ(app.InitInstance({"1"}), 0);
  EXPECT_EQ(app.batches, 1);
  EXPECT_TRUE(app.m_bWallMethodRead);
  EXPECT_TRUE(app.m_bCalcMethodWallRead);
  EXPECT_EQ(app.m_WallMethod[kWallInnerSpace], 40);  // the last row
  EXPECT_EQ(app.m_CalcMethodWall[3], 100);           // the first row
  EXPECT_EQ(app.m_Ext, CWallExtSettings{});
  EXPECT_EQ(app.m_Ext.HookLength, 10);
  EXPECT_EQ(ui.progresses.at(0).titles.at(0), "壁構造登録機能");
  EXPECT_EQ(app.m_nStockLengthCount, 0);

  // A project without rows: the flags say so.
  db->Exec("DELETE FROM [MethodWall]");
  db->Exec("DELETE FROM [CalcMethodWall]");
  CCountingApp<CWallApp> bare;
  EXPECT_EQ(bare.InitInstance({"1"}), 0);
  EXPECT_FALSE(bare.m_bWallMethodRead);
  EXPECT_FALSE(bare.m_bCalcMethodWallRead);
  EXPECT_EQ(bare.m_UnreadableSetting, "");
  // Both tables are named; with a window in one message.
  std::vector<std::string> named;
  for (const CSettingsTable& t : bare.m_EmptySettings) named.push_back(t.table);
  EXPECT_NE(std::find(named.begin(), named.end(), "[MethodWall]"), named.end());
  EXPECT_NE(std::find(named.begin(), named.end(), "[CalcMethodWall]"), named.end());
  ui.messages.clear();
  CCountingApp<CWallApp> window;
  EXPECT_EQ(window.InitInstance({}), 0);
  EXPECT_EQ(window.lists, 1);
  std::vector<std::string> naming;  // besides the one about the shared block
  for (const auto& m : ui.messages)
    if (m.text.find("[MethodWall]") != std::string::npos) naming.push_back(m.text);
  ASSERT_EQ(naming.size(), 1u);
  EXPECT_NE(naming[0].find("PanelSpecs"), std::string::npos);
  EXPECT_NE(naming[0].find("[CalcMethodWall]"), std::string::npos);

  // A table that cannot be read (lost while the project is open) is no table without a row: the
  // window tells it at start, as an error naming the setting, the file and why, and refuses to
  // calculate from the zeros left in its place.
  db->Exec("DROP TABLE [CalcMethodWall]");
  ui.messages.clear();
  CCountingApp<CWallApp> lost;
  EXPECT_EQ(lost.InitInstance({}), 0);
  EXPECT_EQ(lost.lists, 1);
  for (const CSettingsTable& t : lost.m_EmptySettings) EXPECT_NE(std::string(t.table), "[CalcMethodWall]");
  const std::string fault = lost.m_UnreadableSetting;
  EXPECT_EQ(fault.rfind(std::string(kSettingCalculation) + "を読めません。\n" + fx.ProjectDb(), 0),
            0u)
      << fault;
  EXPECT_NE(fault.find(rbtext::Format(kReasonMissingTable, "[CalcMethodWall]")), std::string::npos);
  int told = 0;
  for (const auto& m : ui.messages)
    if (m.text == fault) ++told;
  EXPECT_EQ(told, 1);
  ui.messages.clear();
  EXPECT_FALSE(lost.SettingsRead());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, fault);
  EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
}

// The floor's own section before the common one; a mark with a quote is a bound value.
TEST_F(WallCalcTest, SectionLookup) {
  auto db = Project();
  AddSection(db, 1, "W18", -1, 180);
  AddSection(db, 2, "W18", 3, 200);
  AddSection(db, 3, "W'9", -1, 150);
  AddSection(db, 4, "W20", 5, 250);
  AddSection(db, 5, "W25", -1, 250);
  AddSection(db, 6, "W25", -1, 260);
  struct Case {
    const char* mark;
    int floor;
    int rcdNo;  // 0: none
  };
  AddSection(db, 7, "W18", 3, 210);  // a second one for floor 3: the first counts
  const Case cases[] = {{"W18", 3, 2}, {"W18", 4, 1}, {"W'9", 2, 3},
                        {"W20", 4, 0}, {"W20", 5, 4}, {"W21", 5, 0}};
  // The batch's choice among the rows read once is the same.
  std::vector<CPartWallRecord> all;
  for (int n = 1; n <= 7; ++n) {
    CPartWallRecord r;
    CCtrlDBPartWall rs;
    rs.UseConnection(db);
    rs.SetFilter("[RcdNo] = ?", {std::int64_t{n}});
    CRecordsetOpen<CCtrlDBPartWall> open(rs);
    rs.GetRecord(r);
    all.push_back(r);
  }
  for (const Case& c : cases) {
    const CPartWallRecord* chosen = ChooseWallSection(all, c.mark, c.floor);
    EXPECT_EQ(chosen ? chosen->RcdNo : 0, c.rcdNo) << c.mark << " " << c.floor;
  }
  for (const Case& c : cases) {
    CPartWallRecord section;
    section.RcdNo = -7;
    const bool found = FindWallSection(fx.ProjectFolder(), db, c.mark, c.floor, &section);
    EXPECT_EQ(found, c.rcdNo != 0) << c.mark << " " << c.floor;
    EXPECT_EQ(section.RcdNo, c.rcdNo != 0 ? c.rcdNo : -7) << c.mark << " " << c.floor;
  }
  CPartWallRecord first;
  ASSERT_TRUE(FindWallSection(fx.ProjectFolder(), db, "W25", 1, &first));
  EXPECT_EQ(first.Thickness, 250);  // of two common sections the first
}

TEST_F(WallCalcTest, CalculateWall) {
  auto db = Project();
  AddSection(db, 1, "W18", -1, 180);
  CWallApp app;
  app.m_strProjectFolder = fx.ProjectFolder();
  static_cast<CMasterStore&>(app) = walltest::Masters();
  app.m_CalcMethodWall = {0, 100, 100000, 100};
  // Every length by its fallback multiple: C 35 d, B and D 40 d.
  for (int p : {kWallVertEstIndex, kWallUpperVertJointIndex, kWallVertJointL1Index,
                kWallVertJointS1Index})
    app.m_WallMethod[p] = -1;
  CSingleWallRecord wall;
  wall.RcdNo = 4;
  wall.Floor = 2;
  wall.Mark = "W18";
  wall.Multiple = 1;
  wall.Height = 3000;
  wall.SpanLength = 1000;
  wall.UpperThickness = 200;
  wall.LowerEstTypeIndex = 3;
  wall.UpperEstTypeIndex = 2;
  CWallCalc calc(app);
  CProcDataArray lines;
  ASSERT_EQ(calc.CalculateWall(wall, db, lines), EWallCalc::Calculated);
  // Five vertical bars D13 at 200 from 100 to 900 with their dowels (hook 10 d added).
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].PartName, "縦筋");
  EXPECT_EQ(lines[0].Piece, 5);
  EXPECT_EQ(lines[0].PartCode, kWallPartCode);
  EXPECT_EQ(lines[1].PartName, "さし筋");
  EXPECT_EQ(lines[1].TotalLength, 35 * 13 + 40 * 13 + 130);
  EXPECT_EQ(lines[1].FloorIndex, 1);

  // The drawing check adds no hook and leaves the lines alone.
  ASSERT_EQ(calc.DrawCheck(wall, db), EWallCalc::Calculated);
  EXPECT_EQ(app.m_WallBars.at(1).Seg[3], 40 * 13);

  // The extension settings give the lines of a range another member kind.
  app.m_nPartCount = 2;
  app.m_Parts[1].Code = 1012;
  app.m_Ext.PartOn = 1;
  app.m_Ext.PartSelection = 1;
  app.m_Ext.PartFrom = 1;
  app.m_Ext.PartTo = 4;
  ASSERT_EQ(calc.CalculateWall(wall, db, lines), EWallCalc::Calculated);
  for (const CProcDataRecord& l : lines) {
    EXPECT_EQ(l.PartCode, 1012);
    EXPECT_EQ(l.FloorIndex, 2);
  }
  EXPECT_EQ(calc.MemberKind(5), kWallPartCode);

  wall.Mark = "W19";
  EXPECT_EQ(calc.CalculateWall(wall, db, lines), EWallCalc::NoSection);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
