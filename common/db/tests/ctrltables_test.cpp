// Control-database masters: the loaders, their caps and orders, and the seeded content.
#include <gtest/gtest.h>

#include "common/db/ctrltables.h"
#include "common/db/seed.h"
#include "common/db/testing/dbfixture.h"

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
  EXPECT_EQ(wf.GetFolder(), "");
  Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES (?)", {std::string("/data/現場 A's")});
  Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES ('/second')");
  EXPECT_EQ(wf.GetFolder(), "/data/現場 A's");

  CCtrlDBWorkFolder nowhere;
  nowhere.m_strFolder = fx.ProgramFolder() + "/missing";
  EXPECT_EQ(nowhere.GetFolder(), "");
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

TEST_F(ControlTablesTest, SizeCapKeepsTheLowestCodes) {
  Exec("DELETE FROM [SizeInfo]");
  for (int code = 1035; code >= 1001; --code)
    Exec("INSERT INTO [SizeInfo] ([Code], [Name], [Value]) VALUES (?, 'x', 1)",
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

// The seeded member kinds hold the threaded and extra-thickness kinds that the girder program
// writes, so the take-off keeps those lines and their weight.
TEST_F(ControlTablesTest, SeededKindsHoldEveryCodeTheGirderProgramWrites) {
  CPartInfoEntry parts[100];
  CCtrlDBPartInfo partRs;
  const int n = partRs.LoadParts(parts, 100);
  auto find = [&](int code) {
    return std::find_if(parts, parts + n, [&](const CPartInfoEntry& p) { return p.Code == code; });
  };
  for (int code : {1005, 1006, 1007, 1008, 1605, 1607, 1705, 1706, 1707})
    EXPECT_NE(find(code), parts + n) << code;
  // Threaded and extra-thickness bars belong to their girder kind's group, not a column of
  // their own.
  for (int base = 1005; base <= 1008; ++base)
    for (int code : {base + 900, base + 1000}) {
      auto it = find(code);
      ASSERT_NE(it, parts + n) << code;
      EXPECT_EQ(it->SameCode, base) << code;
      EXPECT_EQ(it->MasterFlag, 0) << code;
      EXPECT_EQ(find(base)->MasterFlag, 1) << base;
    }
}

}  // namespace
