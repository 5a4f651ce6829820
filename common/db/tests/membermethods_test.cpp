// The general-method settings of columns ("[MethodChain]") and footings ("[MethodBase]").
#include <gtest/gtest.h>

#include "common/db/membermethods.h"
#include "common/db/testing/dbfixture.h"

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
  db->Exec("INSERT INTO [MethodChain] ([HookRemain], [StdSpace], [PanelPicth], [SpiralEnd], "
           "[SpiralJointLength]) VALUES (10, 50, 0.5, 1.5, 400)");
  CMethodChainBlock chain;
  ASSERT_TRUE(At<CCtrlDBChainMethod>(fx.ProjectFolder()).LoadSettings(&chain));
  EXPECT_EQ(chain.HookRemain, 10);
  EXPECT_EQ(chain.StdSpace, 50);
  EXPECT_DOUBLE_EQ(chain.PanelPicth, 0.5);
  EXPECT_DOUBLE_EQ(chain.SpiralEnd, 1.5);
  EXPECT_EQ(chain.SpiralJointLength, 400);

  db->Exec("INSERT INTO [MethodBase] ([ProcessType], [SkirtSideJoint], [UnderSpace]) "
           "VALUES (1, 30, 70)");
  db->Exec("INSERT INTO [MethodBase] ([ProcessType], [SkirtSideJoint], [UnderSpace]) "
           "VALUES (3, 35, 80)");
  CBaseMethodRecord base;
  ASSERT_TRUE(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).LoadSettings(&base));
  EXPECT_EQ(base, (CBaseMethodRecord{3, 0, 0, 0, 35, 0, 0, 80}));
}

TEST_F(MemberMethodsTest, NoRowOrNoTableLeavesTheBlock) {
  CMethodChainBlock chain;
  chain.StdSpace = 45;
  CBaseMethodRecord base;
  base.UpperSpace = 60;
  EXPECT_FALSE(At<CCtrlDBChainMethod>(fx.ProjectFolder()).LoadSettings(&chain));
  EXPECT_FALSE(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).LoadSettings(&base));
  EXPECT_FALSE(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).LoadSettings(nullptr));

  // Every project made before these tables existed lacks them.
  auto db = Db();
  db->Exec("DROP TABLE [MethodChain]");
  db->Exec("DROP TABLE [MethodBase]");
  EXPECT_FALSE(At<CCtrlDBChainMethod>(fx.ProjectFolder()).LoadSettings(&chain));
  EXPECT_FALSE(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).LoadSettings(&base));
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
  ASSERT_TRUE(At<CCtrlDBChainMethod>(fx.ProjectFolder()).LoadSettings(&read));
  EXPECT_EQ(read, written);
  EXPECT_EQ(At<CCtrlDBChainMethod>(fx.ProjectFolder()).Describe().size(), 24u);
  EXPECT_EQ(At<CCtrlDBBaseMethod>(fx.ProjectFolder()).Describe().size(), 8u);
}

}  // namespace
