// Control-database masters: the loaders, their caps and orders, and the seeded content.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/db/ctrltables.h"
#include "common/db/memberkinds.h"
#include "common/db/programfolder.h"
#include "common/db/schema.h"
#include "common/db/seed.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/nofault.h"

namespace {

class ControlTablesTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};

  void Exec(const std::string& sql, const std::vector<CDbValue>& params = {}) {
    CDbConnection::Get(fx.ControlDb())->Exec(sql, params);
  }
};

TEST_F(ControlTablesTest, GetFolderReadsTheFirstRowOrNothing) {
  CCtrlDBWorkFolder wf;
  wf.m_strFolder = fx.ProgramFolder();
  EXPECT_EQ(wf.GetFolder(dbtest::NoFault()), "");
  Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES (?)", {std::string("/data/現場 A's")});
  Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES ('/second')");
  EXPECT_EQ(wf.GetFolder(dbtest::NoFault()), "/data/現場 A's");

  CCtrlDBWorkFolder nowhere;
  nowhere.m_strFolder = fx.ProgramFolder() + "/missing";
  EXPECT_EQ(nowhere.GetFolder(dbtest::ToldFault()), "");
}

TEST_F(ControlTablesTest, SeededSizesFollowTheCodeNumbering) {
  CSizeEntry sizes[30];
  CCtrlDBSizeInfo rs;
  int n = rs.LoadSizes(sizes, 30);
  ASSERT_EQ(n, 22);
  EXPECT_EQ(sizes[0], (CSizeEntry{1000, "D10", 0.560, 10, 1, 1, 0}));
  EXPECT_EQ(sizes[11].Name, "D51");
  EXPECT_DOUBLE_EQ(sizes[11].WeightPerMeter, 15.9);
  EXPECT_EQ(sizes[12].Code, 2001);
  EXPECT_EQ(sizes[21].Code, 3004);
  // A "D" code plus 1001 or 2001 stays inside the loaded further series.
  for (int i = 0; i < 4; ++i) {
    int d = sizes[i].Code;
    auto has = [&](int code) {
      return std::any_of(sizes, sizes + n, [&](const CSizeEntry& s) { return s.Code == code; });
    };
    EXPECT_TRUE(has(d + 1001) && has(d + 2001)) << d;
  }
}

// The masters another program writes are read by the suite's rule: their seeds fill every
// number, and each is a key, a weight or a choice of some program (a grade's code read as 0 would
// book lines of grade 0), so NULL in any of them is damage told naming the table, the column and
// the row, never read as 0.
TEST_F(ControlTablesTest, AMastersEmptyNumberIsToldNeverReadAsZero) {
  const struct {
    const char* table;
    const char* column;
    std::function<void()> load;
  } cases[] = {
      {"[Matrial]", "[Code]", [] { CMatrialEntry e[30]; CCtrlDBMatrial().LoadMaterials(e, 30); }},
      {"[Matrial]", "[Type]", [] { CMatrialEntry e[30]; CCtrlDBMatrial().LoadMaterials(e, 30); }},
      {"[SizeInfo]", "[Code]", [] { CSizeEntry e[30]; CCtrlDBSizeInfo().LoadSizes(e, 30); }},
      {"[SizeInfo]", "[WeightPerMeter]",
       [] { CSizeEntry e[30]; CCtrlDBSizeInfo().LoadSizes(e, 30); }},
      {"[SizeInfo]", "[SpiralFlag]", [] { CSizeEntry e[30]; CCtrlDBSizeInfo().LoadSizes(e, 30); }},
      {"[PartInfo]", "[Code]", [] { CPartInfoEntry e[200]; CCtrlDBPartInfo().LoadParts(e, 200); }},
      {"[PartInfo]", "[SameCode]",
       [] { CPartInfoEntry e[200]; CCtrlDBPartInfo().LoadParts(e, 200); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + c.column);
    ASSERT_NO_THROW(c.load());
    Exec(std::string("CREATE TEMP TABLE kept AS SELECT ") + c.column + " AS v FROM " + c.table +
         " WHERE rowid = 1");
    Exec(std::string("UPDATE ") + c.table + " SET " + c.column + " = NULL WHERE rowid = 1");
    try {
      c.load();
      ADD_FAILURE() << "read as 0";
    } catch (const CDamagedDataException& e) {
      EXPECT_EQ(e.m_strTable, c.table);
      EXPECT_EQ(e.m_strColumn, c.column);
      EXPECT_EQ(e.m_nRow, 1);
    }
    Exec(std::string("UPDATE ") + c.table + " SET " + c.column +
         " = (SELECT v FROM kept) WHERE rowid = 1");
    Exec("DROP TABLE kept");
  }
}

TEST_F(ControlTablesTest, SizeCapKeepsTheLowestCodes) {
  Exec("DELETE FROM [SizeInfo]");
  for (int code = 1035; code >= 1001; --code)
    Exec("INSERT INTO [SizeInfo] ([Code], [Name], [WeightPerMeter], [Value], [UsingFlag], "
         "[StockFlag], [SpiralFlag]) VALUES (?, 'x', 1, 1, 1, 1, 0)",
         {std::int64_t{code}});
  CSizeEntry sizes[30];
  CCtrlDBSizeInfo rs;
  EXPECT_EQ(rs.LoadSizes(sizes, 30), 30);
  EXPECT_EQ(sizes[0].Code, 1001);
  EXPECT_EQ(sizes[29].Code, 1030);
  EXPECT_EQ(rs.LoadSizes(nullptr, 30), 0);
}

TEST_F(ControlTablesTest, GradesKeepTableOrder) {
  CMatrialEntry grades[20];
  CCtrlDBMatrial rs;
  ASSERT_EQ(rs.LoadMaterials(grades, 20), 9);
  std::vector<int> codes;
  for (int i = 0; i < 9; ++i) codes.push_back(grades[i].Code);
  EXPECT_EQ(codes, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 2001, 3001, 1006, 1000}));
  EXPECT_EQ(grades[5].Type, 1);
  EXPECT_EQ(grades[6].Type, 2);
}

TEST_F(ControlTablesTest, StockLengthsAreFlaggedAscendingAndCapped) {
  CCtrlDBStdStock rs;
  auto all = rs.LoadStandardLengths();
  ASSERT_EQ(all.size(), 18u);
  EXPECT_EQ(all.front(), 3500);
  EXPECT_EQ(all.back(), 12000);
  Exec("UPDATE [StockMaster] SET [Flag] = 0 WHERE [Length] = 4000");
  Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (3000, 1)");
  auto some = rs.LoadStandardLengths(3);
  EXPECT_EQ(some, (std::vector<std::int32_t>{3000, 3500, 4500}));
}

TEST_F(ControlTablesTest, FontAndPartsLoad) {
  CLogFont font;
  CCtrlDBFontA fontRs;
  ASSERT_TRUE(fontRs.LoadFont(font));
  EXPECT_EQ(font.lfFaceName, "IPAGothic");
  EXPECT_EQ(font.lfCharSet, 128);

  CPartInfoEntry parts[100];
  CCtrlDBPartInfo partRs;
  int n = partRs.LoadParts(parts, 100);
  ASSERT_GT(n, 0);
  auto it = std::find_if(parts, parts + n, [](const CPartInfoEntry& p) { return p.Code == 1607; });
  ASSERT_NE(it, parts + n);
  EXPECT_EQ(it->PartName, "桁梁");
}

// The member-kind master as it is read, by code.
std::map<std::int32_t, CPartInfoEntry> LoadedKinds(const std::string& programFolder) {
  CPartInfoEntry parts[100];
  CCtrlDBPartInfo rs;
  rs.m_strFolder = programFolder;
  const int n = rs.LoadParts(parts, 100);
  std::map<std::int32_t, CPartInfoEntry> kinds;
  for (int i = 0; i < n; ++i) kinds[parts[i].Code] = parts[i];
  return kinds;
}

// Every kind a member program writes has its row, so the take-off weighs its lines; its weight
// counts in a kind with a column of its own (a master kind, its own SameCode).
TEST_F(ControlTablesTest, TheShippedMasterHoldsEveryKindEveryProgramWrites) {
  const auto kinds = LoadedKinds(fx.ProgramFolder());
  ASSERT_LT(kinds.size(), 100u);  // every row is loaded
  for (int p = 0; p < kMemberPrograms; ++p)
    for (const std::int32_t code : ProgramLineKinds(static_cast<EMemberProgram>(p))) {
      const auto it = kinds.find(code);
      ASSERT_NE(it, kinds.end()) << "program " << p << ", kind " << code;
      EXPECT_FALSE(it->second.PartName.empty()) << code;
      const auto group = kinds.find(it->second.SameCode);
      ASSERT_NE(group, kinds.end()) << code;
      EXPECT_EQ(group->second.SameCode, group->first) << code;
      EXPECT_EQ(group->second.MasterFlag, 1) << code;
      EXPECT_EQ(it->second.MasterFlag, it->second.SameCode == code ? 1 : 0) << code;
    }
}

// The rows as the lists show them: the slab types' kinds (廊下 and ベランダ with their upper and
// lower bars counted in 床版's column), the girder's threaded and extra-thickness bars in their
// girder kind's, and the kinds no program writes.
TEST_F(ControlTablesTest, TheShippedKindsHaveTheirNamesAndGroups) {
  struct Row {
    std::int32_t code;
    const char* name;
    std::int32_t sameCode;
  };
  const Row rows[] = {
      {1001, "基礎", 1001},         {1002, "礎版", 1002},         {1003, "基礎柱", 1003},
      {1004, "柱", 1004},           {1009, "床版", 1009},         {1010, "片持スラブ", 1010},
      {1011, "壁", 1011},           {1012, "階段", 1012},         {1013, "雑", 1013},
      {1014, "その他", 1014},       {1301, "ベランダ", 1009},     {1302, "廊下", 1009},
      {1303, "ベランダ上筋", 1009}, {1304, "ベランダ下筋", 1009}, {1305, "廊下上筋", 1009},
      {1306, "廊下下筋", 1009},     {1005, "基礎梁", 1005},       {1006, "基礎小梁", 1006},
      {1007, "梁", 1007},           {1008, "小梁", 1008},         {1605, "桁基礎梁", 1605},
      {1607, "桁梁", 1607},         {1705, "妻基礎梁", 1705},     {1706, "妻梁", 1706},
      {1707, "スパン梁", 1707},     {1904, "柱(ネジ)", 1904},     {1905, "基礎梁(ネジ)", 1005},
      {1906, "基礎小梁(ネジ)", 1006}, {1907, "梁(ネジ)", 1007},   {1908, "小梁(ネジ)", 1008},
      {2005, "増打基礎梁", 1005},   {2006, "増打基礎小梁", 1006}, {2007, "増打梁", 1007},
      {2008, "増打小梁", 1008},
  };
  const auto kinds = LoadedKinds(fx.ProgramFolder());
  EXPECT_EQ(kinds.size(), std::size(rows));
  for (const Row& row : rows) {
    const auto it = kinds.find(row.code);
    ASSERT_NE(it, kinds.end()) << row.code;
    EXPECT_EQ(it->second, (CPartInfoEntry{row.code, row.name, row.sameCode,
                                          row.sameCode == row.code ? 1 : 0, 0}))
        << row.code;
  }
}

// A master without some of the programs' kinds (one made before a program wrote them) gets
// them where the suite completes its tables, at a build and at the launcher's start; the rows it
// holds, a renamed kind and one of its own among them, stay as they are.
TEST_F(ControlTablesTest, AnOlderMasterGetsTheMissingKindsAndKeepsItsRows) {
  const auto shipped = LoadedKinds(fx.ProgramFolder());
  struct Step {
    const char* name;
    std::function<void()> complete;
  } steps[] = {
      {"build", [&] { EnsureProgramFolderDatabases(fx.ProgramFolder()); }},
      {"start", [&] { EXPECT_TRUE(UpdateMemberKindMaster(fx.ProgramFolder())); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Exec("DELETE FROM [PartInfo] WHERE [Code] BETWEEN 1301 AND 1306 OR [Code] IN (1904, 2007)");
    Exec("UPDATE [PartInfo] SET [PartName] = '大梁', [ModeFlag] = 1 WHERE [Code] = 1007");
    Exec("INSERT OR REPLACE INTO [PartInfo] VALUES (3001, '杭', 3001, 1, 0)");
    ASSERT_EQ(LoadedKinds(fx.ProgramFolder()).count(1303), 0u);
    step.complete();
    auto kinds = LoadedKinds(fx.ProgramFolder());
    EXPECT_EQ(kinds.at(1007), (CPartInfoEntry{1007, "大梁", 1007, 1, 1}));
    EXPECT_EQ(kinds.at(3001), (CPartInfoEntry{3001, "杭", 3001, 1, 0}));
    kinds.erase(3001);
    kinds[1007] = shipped.at(1007);
    EXPECT_EQ(kinds, shipped);
    Exec("UPDATE [PartInfo] SET [PartName] = '梁', [ModeFlag] = 0 WHERE [Code] = 1007");
  }
}

// A master the user cannot write is only read at the start.
TEST_F(ControlTablesTest, AReadOnlyMasterIsLeftAsItIs) {
  Exec("DELETE FROM [PartInfo] WHERE [Code] = 1302");
  Exec("PRAGMA query_only = ON");  // a master that cannot be written
  EXPECT_TRUE(UpdateMemberKindMaster(fx.ProgramFolder()));
  Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(LoadedKinds(fx.ProgramFolder()).count(1302), 0u);
}

}  // namespace
