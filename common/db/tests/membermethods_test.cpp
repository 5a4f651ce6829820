// The general-method settings of columns ("[MethodChain]"), footings ("[MethodBase]"), walls
// ("[MethodWall]") and slabs ("[MethodSlab]").
#include <gtest/gtest.h>

#include "common/db/membermethods.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/locations.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace {

class MemberMethodsTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  template <class Rs>
  struct At : Rs {
    explicit At(const std::string& folder) { this->m_strFolder = folder; }
  };
};

TEST_F(MemberMethodsTest, TheLastRowWins) {
  auto db = Db();
  db->Exec("INSERT INTO [MethodChain] ([HookRemain], [StdSpace], [PanelPicth], [SpiralEnd], "
           "[SpiralJointLength]) VALUES (8, 40, 1.25, 2.5, 300)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodChain] ([HookRemain], [StdSpace], [PanelPicth], [SpiralEnd], "
           "[SpiralJointLength]) VALUES (10, 50, 0.5, 1.5, 400)");
  dbtest::FillEveryTableAsWritten(*db);
  CMethodChainBlock chain;
  ASSERT_TRUE(At<CCtrlDBChainMethod>(fx.ProjectFolder()).LoadSettings(&chain, dbtest::NoFault()));
  EXPECT_EQ(chain.HookRemain, 10);
  EXPECT_EQ(chain.StdSpace, 50);
  EXPECT_DOUBLE_EQ(chain.PanelPicth, 0.5);
  EXPECT_DOUBLE_EQ(chain.SpiralEnd, 1.5);
  EXPECT_EQ(chain.SpiralJointLength, 400);

  db->Exec("INSERT INTO [MethodBase] ([ProcessType], [SkirtSideJoint], [UnderSpace]) "
           "VALUES (1, 30, 70)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodBase] ([ProcessType], [SkirtSideJoint], [UnderSpace]) "
           "VALUES (3, 35, 80)");
  dbtest::FillEveryTableAsWritten(*db);
  CBaseMethodRecord base;
  ASSERT_TRUE(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).LoadSettings(&base, dbtest::NoFault()));
  EXPECT_EQ(base, (CBaseMethodRecord{3, 0, 0, 0, 35, 0, 0, 80}));
}

TEST_F(MemberMethodsTest, NoRowOrNoTableLeavesTheBlock) {
  CMethodChainBlock chain;
  chain.StdSpace = 45;
  CBaseMethodRecord base;
  base.UpperSpace = 60;
  EXPECT_FALSE(At<CCtrlDBChainMethod>(fx.ProjectFolder()).LoadSettings(&chain, dbtest::NoFault()));
  EXPECT_FALSE(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).LoadSettings(&base, dbtest::NoFault()));
  EXPECT_FALSE(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).LoadSettings(nullptr, dbtest::NoFault()));

  // A table lost while the project is open cannot be read: the block is left as it was (the
  // fault it gives is told by settingreaders_test).
  auto db = Db();
  db->Exec("DROP TABLE [MethodChain]");
  db->Exec("DROP TABLE [MethodBase]");
  EXPECT_FALSE(At<CCtrlDBChainMethod>(fx.ProjectFolder()).LoadSettings(&chain, dbtest::ToldFault()));
  EXPECT_FALSE(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).LoadSettings(&base, dbtest::ToldFault()));
  EXPECT_EQ(chain.StdSpace, 45);
  EXPECT_EQ(base.UpperSpace, 60);
}

// Transfer copies one way or the other; a row written from a block reads back the same.
TEST_F(MemberMethodsTest, TransferBothWays) {
  CMethodChainBlock written;
  written.UpperJointIndex = 1;
  written.PanelPicth = 0.75;
  written.UnderRemain = 120;
  written.MainHookIndex = 2;
  written.SpiralJointD = 40;
  {
    At<CCtrlDBChainMethod> rs(fx.ProjectFolder());
    CRecordsetOpen<CCtrlDBChainMethod> open(rs);
    rs.AddNew();
    EXPECT_EQ(rs.Transfer(&written, false), &written);
    rs.Update();
  }
  CMethodChainBlock read;
  ASSERT_TRUE(At<CCtrlDBChainMethod>(fx.ProjectFolder()).LoadSettings(&read, dbtest::NoFault()));
  EXPECT_EQ(read, written);
  EXPECT_EQ(At<CCtrlDBChainMethod>(fx.ProjectFolder()).Describe().size(), 24u);
  EXPECT_EQ(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).Describe().size(), 8u);
}

// Of two "[MethodWall]" rows the second counts, every column at its position; the start-up read
// leaves the block alone when the table is empty or cannot be read.
TEST_F(MemberMethodsTest, WallAndSlabBlocks) {
  auto db = Db();
  db->Exec("INSERT INTO [MethodWall] ([VertEstIndex], [DiaForceLimitLength], [BaseOuterSpace]) "
           "VALUES (1, 1000, 60)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodWall] ([VertEstIndex], [DiaForceLimitLength], [InnerSpace], "
           "[BaseUpAnchorLength], [BaseOuterSpace]) VALUES (2, 1200, 40, 150, 70)");
  dbtest::FillEveryTableAsWritten(*db);
  CMethodWallBlock wall{};
  ASSERT_TRUE(ReadWallMethod(fx.ProjectFolder(), nullptr, &wall, dbtest::NoFault()));
  CMethodWallBlock expected{};
  expected[kWallVertEstIndex] = 2;
  expected[kWallDiaForceLimitLength] = 1200;
  expected[kWallInnerSpace] = 40;
  expected[kWallBaseUpAnchorLength] = 150;
  expected[kWallBaseOuterSpace] = 70;
  EXPECT_EQ(wall, expected);

  // An empty "[MethodSlab]" reads no row: the block keeps what it held (zeros at start-up).
  CMethodSlabBlock slab{};
  EXPECT_FALSE(ReadSlabMethod(fx.ProjectFolder(), db, &slab, dbtest::NoFault()));
  EXPECT_EQ(slab, CMethodSlabBlock{});
  db->Exec("INSERT INTO [MethodSlab] ([BaseShortAssIndex], [AnchorD], [UpperSpace]) "
           "VALUES (3, 35, 30)");
  dbtest::FillEveryTableAsWritten(*db);
  ASSERT_TRUE(ReadSlabMethod(fx.ProjectFolder(), db, &slab, dbtest::NoFault()));
  EXPECT_EQ(slab[kSlabBaseShortAssIndex], 3);
  EXPECT_EQ(slab[kSlabAnchorD], 35);
  EXPECT_EQ(slab[kSlabUpperSpace], 30);

  // A table that cannot be read leaves the block as it was.
  db->Exec("DROP TABLE [MethodWall]");
  db->Exec("DROP TABLE [MethodSlab]");
  EXPECT_FALSE(ReadWallMethod(fx.ProjectFolder(), nullptr, &wall, dbtest::ToldFault()));
  EXPECT_FALSE(ReadSlabMethod(fx.ProjectFolder(), nullptr, &slab, dbtest::ToldFault()));
  EXPECT_EQ(wall, expected);
  EXPECT_EQ(slab[kSlabAnchorD], 35);
  EXPECT_FALSE(ReadWallMethod(fx.ProjectFolder(), nullptr, nullptr, dbtest::NoFault()));
}

// The columns in their order and a row written from a block read back; a new project template
// holds both tables.
TEST_F(MemberMethodsTest, WallAndSlabColumnsAndTemplate) {
  const auto wallColumns = At<CCtrlDBWallMethod>(fx.ProjectFolder()).Describe();
  const auto slabColumns = At<CCtrlDBSlabMethod>(fx.ProjectFolder()).Describe();
  ASSERT_EQ(wallColumns.size(), 26u);
  ASSERT_EQ(slabColumns.size(), 30u);
  EXPECT_EQ(wallColumns[kWallDiaForceLimitLength].name, "[DiaForceLimitLength]");
  EXPECT_EQ(wallColumns[kWallBaseOuterSpace].name, "[BaseOuterSpace]");
  EXPECT_EQ(slabColumns[kSlabBaseUpperSpace].name, "[BaseUpperSpace]");
  EXPECT_EQ(slabColumns[kSlabAnchorFlag].name, "[AnchorFlag]");
  EXPECT_EQ(slabColumns[kSlabUpperSpace].name, "[UpperSpace]");

  CMethodSlabBlock written{};
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::int32_t>(i * 7 + 1);
  {
    At<CCtrlDBSlabMethod> rs(fx.ProjectFolder());
    CRecordsetOpen<CCtrlDBSlabMethod> open(rs);
    rs.AddNew();
    EXPECT_EQ(rs.Transfer(&written, false), &written);
    rs.Update();
  }
  CMethodSlabBlock read{};
  ASSERT_TRUE(At<CCtrlDBSlabMethod>(fx.ProjectFolder()).LoadSettings(&read, dbtest::NoFault()));
  EXPECT_EQ(read, written);

  auto tmpl = CDbConnection::Get(fx.ProgramFolder() + "/" + kTemplateFolder + "/" + kProjectDbFile);
  for (const char* table : {"MethodWall", "MethodSlab"}) {
    CStatement& st = tmpl->Prepare("SELECT count(*) FROM sqlite_master WHERE name = ?");
    st.Bind(1, CDbValue(std::string(table)));
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.ColumnInt(0), 1) << table;
    st.Reset();
  }
}

}  // namespace
