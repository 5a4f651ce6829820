// The tag settings tables: person in charge, tag print setting, tag colours. Each keeps one
// row: the first row is read and overwritten, an empty table gets its first row. A save
// reports a write that fails (a missing database, a refusing trigger), and a control database
// without "[PrintMarkDetail]" gets the table on its first save.
#include "common/db/fabtagtables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/nofault.h"

namespace {

class FabTagTablesTest : public ::testing::Test {
 protected:
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(fx.ProjectDb()); }
  std::shared_ptr<CDbConnection> Control() { return CDbConnection::Get(fx.ControlDb()); }

  int Rows(const std::shared_ptr<CDbConnection>& db, const std::string& table) {
    CStatement& st = db->Prepare("SELECT COUNT(*) FROM " + table);
    st.Step();
    const int n = st.ColumnInt(0);
    st.Reset();
    return n;
  }
  std::vector<std::string> Names() {
    CStatement& st = Project()->Prepare("SELECT [ChargeName] FROM [ChargeName] ORDER BY rowid");
    std::vector<std::string> names;
    while (st.Step()) names.push_back(st.ColumnText(0));
    st.Reset();
    return names;
  }
  // `told`: the read must tell a fault (a table or database it cannot read).
  std::string GetName(const std::string& folder, bool told = false) {
    CCtrlDBChargeName rs;
    rs.m_strFolder = folder;
    std::string fault;
    std::string name = rs.GetChargeName(&fault);
    EXPECT_EQ(fault.empty(), !told) << fault;
    return name;
  }
  bool SetName(const std::string& folder, const std::string& name) {
    CCtrlDBChargeName rs;
    rs.m_strFolder = folder;
    return rs.SetChargeName(name);
  }
  bool LoadSetting(CTagPrintSetting* s, const std::string& folder, bool told = false) {
    CCtrlDBPrintSetting rs;
    rs.m_strFolder = folder;
    std::string fault;
    const bool read = rs.LoadSettings(s, &fault);
    EXPECT_EQ(fault.empty(), !told) << fault;
    return read;
  }
  bool SaveSetting(const CTagPrintSetting& s, const std::string& folder) {
    CCtrlDBPrintSetting rs;
    rs.m_strFolder = folder;
    return rs.SaveSettings(&s);
  }
  bool LoadColors(CTagColorSet* c, const std::string& folder, bool told = false) {
    CCtrlDBProcPRColor rs;
    rs.m_strFolder = folder;
    std::string fault;
    const bool read = rs.LoadColors(c, &fault);
    EXPECT_EQ(fault.empty(), !told) << fault;
    return read;
  }
  bool SaveColors(const CTagColorSet& c, const std::string& folder) {
    CCtrlDBProcPRColor rs;
    rs.m_strFolder = folder;
    return rs.SaveColors(&c);
  }

  CProjectFixture fx;
  CTempFolder empty;  // a folder without databases
};

TEST_F(FabTagTablesTest, ChargeNameKeepsOneRow) {
  EXPECT_EQ(GetName(fx.ProjectFolder()), "");
  ASSERT_TRUE(SetName(fx.ProjectFolder(), "山田 太郎"));
  EXPECT_EQ(Names(), std::vector<std::string>{"山田 太郎"});
  EXPECT_EQ(GetName(fx.ProjectFolder()), "山田 太郎");

  // Of several rows the first is shown and overwritten; the others are never touched.
  Project()->Exec("INSERT INTO [ChargeName] ([ChargeName]) VALUES ('二番目')");
  ASSERT_TRUE(SetName(fx.ProjectFolder(), "佐藤"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"佐藤", "二番目"}));
  EXPECT_EQ(GetName(fx.ProjectFolder()), "佐藤");
  ASSERT_TRUE(SetName(fx.ProjectFolder(), ""));
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "二番目"}));
}

TEST_F(FabTagTablesTest, FailedSavesAreReported) {
  // No database: an empty name, and the save says it wrote nothing.
  EXPECT_EQ(GetName(empty.Path(), true), "");
  EXPECT_FALSE(SetName(empty.Path(), "山田"));
  CTagColorSet colors{};
  colors.fill(3);
  EXPECT_FALSE(LoadColors(&colors, empty.Path(), true));
  EXPECT_EQ(colors[0], 3) << "an unreadable table leaves the caller's set";
  EXPECT_FALSE(SaveColors(colors, empty.Path()));
  CTagPrintSetting setting{112, 5, 6, 1};
  EXPECT_FALSE(LoadSetting(&setting, empty.Path(), true));
  EXPECT_EQ(setting, (CTagPrintSetting{112, 5, 6, 1}));
  EXPECT_FALSE(SaveSetting(setting, empty.Path()));

  // A refused write leaves the row as it was.
  ASSERT_TRUE(SetName(fx.ProjectFolder(), "山田"));
  Project()->Exec(
      "CREATE TRIGGER refuse BEFORE UPDATE ON [ChargeName] BEGIN SELECT RAISE(ABORT, 'no'); END");
  EXPECT_FALSE(SetName(fx.ProjectFolder(), "佐藤"));
  EXPECT_EQ(Names(), std::vector<std::string>{"山田"});
  Project()->Exec(
      "CREATE TRIGGER refuse2 BEFORE INSERT ON [PrintMarkRGB] BEGIN SELECT RAISE(ABORT, 'no'); "
      "END");
  EXPECT_FALSE(SaveColors(colors, fx.ProjectFolder()));
  EXPECT_EQ(Rows(Project(), "[PrintMarkRGB]"), 0);
}

TEST_F(FabTagTablesTest, PrintSettingFirstRowOfTheControlDatabase) {
  CTagPrintSetting s{7, 7, 7, 7};
  EXPECT_FALSE(LoadSetting(&s, fx.ProgramFolder())) << "empty table";
  EXPECT_EQ(s, (CTagPrintSetting{7, 7, 7, 7}));

  ASSERT_TRUE(SaveSetting({112, 150, 80, 1}, fx.ProgramFolder()));
  ASSERT_TRUE(SaveSetting({11, 0, 20, 0}, fx.ProgramFolder()));
  EXPECT_EQ(Rows(Control(), "[PrintMarkDetail]"), 1);
  ASSERT_TRUE(LoadSetting(&s, fx.ProgramFolder()));
  EXPECT_EQ(s, (CTagPrintSetting{11, 0, 20, 0}));
  EXPECT_EQ(s.Form(), kTagFormContinuousB);
  EXPECT_TRUE(s.Captions());
  EXPECT_FALSE(s.RuledLines());

  // A control database made before the table existed: read as empty, the save adds the table.
  Control()->Exec("DROP TABLE [PrintMarkDetail]");
  s = CTagPrintSetting{};
  EXPECT_FALSE(LoadSetting(&s, fx.ProgramFolder(), true));
  ASSERT_TRUE(SaveSetting({2, 1, 2, 0}, fx.ProgramFolder()));
  ASSERT_TRUE(LoadSetting(&s, fx.ProgramFolder()));
  EXPECT_EQ(s, (CTagPrintSetting{2, 1, 2, 0}));
}

TEST_F(FabTagTablesTest, ColoursStoreEighteenEntries) {
  CTagColorSet colors;
  colors.fill(9);
  ASSERT_TRUE(LoadColors(&colors, fx.ProjectFolder()));
  EXPECT_EQ(colors, CTagColorSet{}) << "an empty table gives all black";

  CTagColorSet stored{};
  for (int i = 0; i < kTagColorEntries; ++i) stored[static_cast<size_t>(i)] = i % 7;
  ASSERT_TRUE(SaveColors(stored, fx.ProjectFolder()));
  EXPECT_EQ(Rows(Project(), "[PrintMarkRGB]"), 1);
  stored[kTagColorName] = 6;
  stored[1] = 5;
  ASSERT_TRUE(SaveColors(stored, fx.ProjectFolder()));
  EXPECT_EQ(Rows(Project(), "[PrintMarkRGB]"), 1) << "the second save edits the row";

  // The stored entries come back; the spare entries 12..29 have no column and keep the caller's.
  colors.fill(-4);
  ASSERT_TRUE(LoadColors(&colors, fx.ProjectFolder()));
  for (int i = 0; i < kTagColorEntries; ++i) {
    const bool spare = i >= kTagColorSizes && i < kTagColorGradeFirst;
    EXPECT_EQ(colors[static_cast<size_t>(i)], spare ? -4 : stored[static_cast<size_t>(i)]) << i;
  }
  CStatement& st = Project()->Prepare(
      "SELECT [SizeIndex01], [SizeIndex11], [TypeIndex00], [TypeIndex04], [NameIndex] "
      "FROM [PrintMarkRGB]");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.ColumnInt(0), 5);
  EXPECT_EQ(st.ColumnInt(1), 11 % 7);
  EXPECT_EQ(st.ColumnInt(2), 30 % 7);
  EXPECT_EQ(st.ColumnInt(3), 34 % 7);
  EXPECT_EQ(st.ColumnInt(4), 6);
  st.Reset();
}

TEST_F(FabTagTablesTest, AnOlderProjectGetsItsTablesOnFirstUse) {
  Project()->Exec("DROP TABLE [ChargeName]");
  Project()->Exec("DROP TABLE [PrintMarkRGB]");
  CDbConnection::ReleaseAll();  // the next use is a new process's first
  ASSERT_TRUE(SetName(fx.ProjectFolder(), "山田"));
  CTagColorSet colors{};
  colors[0] = 2;
  ASSERT_TRUE(SaveColors(colors, fx.ProjectFolder()));
  EXPECT_EQ(GetName(fx.ProjectFolder()), "山田");
  EXPECT_EQ(Rows(Project(), "[PrintMarkRGB]"), 1);
}

}  // namespace
