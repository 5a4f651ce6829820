// The rules of the member programs' registration lists on a real project database: row texts,
// the next free number, copy (with a registration that vanished) and delete.
#include <gtest/gtest.h>

#include "common/db/columntables.h"
#include "common/db/footingtables.h"
#include "common/db/testing/dbfixture.h"
#include "members/common/memberreglist.h"

namespace {

class MemberRegListTest : public ::testing::TestWithParam<EMemberList> {
 protected:
  MemberRegListTest() {
    masters.m_FloorNames[2] = "2FL";
  }
  // Registration n of the parameter's kind, its mark or reference text naming n.
  void Store(EMemberList kind, std::int32_t n) {
    const std::string tag = "M" + std::to_string(n);
    switch (kind) {
      case EMemberList::Column: {
        auto run = std::make_unique<CSingleChainRecord>();
        run->GroupInfo = tag;
        run->Floor = 2;
        run->StdMark = "C1";
        run->Continuous = 2;
        run->Multiple = 1;
        run->Chains[0] = {"C1", 3000};
        run->Chains[1] = {"C2", 2800};
        run->Girders[0] = {"G1", 700, 0};
        ASSERT_TRUE(SaveSingleChain(fx.ProjectFolder(), n, run.get()));
        break;
      }
      case EMemberList::Footing: {
        CSingleBaseRecord row;
        row.Mark = tag;
        row.Floor = 2;
        row.Multiple = 1;
        row.BaseInfo = "X1-Y1";
        CCtrlDBSingleBase rs;
        rs.m_strFolder = fx.ProjectFolder();
        ASSERT_TRUE(rs.SaveRecord(n, &row));
        break;
      }
      case EMemberList::Pedestal: {
        CSingleBaseChainRecord row;
        row.RcdNo = n;
        row.Mark = tag;
        row.Floor = 2;
        row.Multiple = 1;
        row.Height = 1200;
        CCtrlDBSingleBaseChain rs;
        rs.m_strFolder = fx.ProjectFolder();
        ASSERT_TRUE(rs.SaveRecord(&row));
        break;
      }
    }
  }
  std::vector<std::int32_t> Numbers(EMemberList kind) {
    std::vector<std::int32_t> numbers;
    for (const auto& row : LoadMemberListRows(kind, fx.ProjectFolder(), masters))
      numbers.push_back(row.RcdNo);
    return numbers;
  }
  // The text that names the registration: the reference text of a column run, else the mark.
  std::string Tag(EMemberList kind, std::int32_t n) {
    for (const auto& row : LoadMemberListRows(kind, fx.ProjectFolder(), masters))
      if (row.RcdNo == n) return row.Texts[1];
    return {};
  }

  CProjectFixture fx;
  CMasterStore masters;
};

TEST_P(MemberRegListTest, NextNumberIsAfterTheHighestWhateverTheOrder) {
  const EMemberList kind = GetParam();
  EXPECT_EQ(NextMemberRcdNo(kind, fx.ProjectFolder()), 1);
  for (std::int32_t n : {7, 1, 2}) Store(kind, n);
  EXPECT_EQ(NextMemberRcdNo(kind, fx.ProjectFolder()), 8);
  EXPECT_EQ(Numbers(kind), (std::vector<std::int32_t>{1, 2, 7}));
}

TEST_P(MemberRegListTest, CopyNumbersAfterTheHighestAndSkipsAVanishedRegistration) {
  const EMemberList kind = GetParam();
  for (std::int32_t n : {3, 5, 9}) Store(kind, n);
  // 4 was removed by another program after the list was filled: no number, nothing written.
  const CMemberCopyResult result =
      CopyMemberRegistrations(kind, fx.ProjectFolder(), {3, 4, 5});
  EXPECT_EQ(result.Created, (std::vector<std::int32_t>{10, 11}));
  EXPECT_EQ(result.Skipped, (std::vector<std::int32_t>{4}));
  EXPECT_EQ(Numbers(kind), (std::vector<std::int32_t>{3, 5, 9, 10, 11}));
  EXPECT_EQ(Tag(kind, 10), Tag(kind, 3));
  EXPECT_EQ(Tag(kind, 11), Tag(kind, 5));
  EXPECT_EQ(MemberCopyDoneText(result),
            "複写しました！\n読み込めなかった登録 [4] は複写していません。");
  EXPECT_EQ(MemberCopyDoneText({{12}, {}}), "複写しました！");
}

TEST_P(MemberRegListTest, DeleteRemovesTheSelectedRegistrations) {
  const EMemberList kind = GetParam();
  for (std::int32_t n : {1, 2, 3}) Store(kind, n);
  DeleteMemberRegistrations(kind, fx.ProjectFolder(), {1, 3});
  EXPECT_EQ(Numbers(kind), (std::vector<std::int32_t>{2}));
}

std::string ListName(const ::testing::TestParamInfo<EMemberList>& info) {
  switch (info.param) {
    case EMemberList::Column:
      return "Column";
    case EMemberList::Footing:
      return "Footing";
    case EMemberList::Pedestal:
      return "Pedestal";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Lists, MemberRegListTest,
                         ::testing::Values(EMemberList::Column, EMemberList::Footing,
                                           EMemberList::Pedestal),
                         ListName);

class ColumnRunListTest : public MemberRegListTest {};

TEST_F(ColumnRunListTest, CopyAndDeleteCarryTheEntries) {
  Store(EMemberList::Column, 1);
  Store(EMemberList::Column, 2);
  CopyMemberRegistrations(EMemberList::Column, fx.ProjectFolder(), {1});
  auto copy = std::make_unique<CSingleChainRecord>();
  ASSERT_TRUE(LoadSingleChain(fx.ProjectFolder(), 3, copy.get()));
  EXPECT_EQ(copy->Chains[1].ChainMark, "C2");
  EXPECT_EQ(copy->Chains[1].ChainHeight, 2800);
  EXPECT_EQ(copy->Girders[0].GirderMark, "G1");

  DeleteMemberRegistrations(EMemberList::Column, fx.ProjectFolder(), {1, 3});
  auto db = CDbConnection::Get(fx.ProjectDb());
  auto count = [&](const char* table) {
    return std::get<std::int64_t>(db->QueryValue(std::string("SELECT COUNT(*) FROM ") + table));
  };
  EXPECT_EQ(count("[SingleChain]"), 1);
  EXPECT_EQ(count("[SingleChainChain]"), 2);  // run 2's two columns
  EXPECT_EQ(count("[SingleChainGirder]"), 1);
}

TEST_F(ColumnRunListTest, RowTextsAndFloorNames) {
  Store(EMemberList::Column, 4);
  Store(EMemberList::Pedestal, 4);
  auto rows = LoadMemberListRows(EMemberList::Column, fx.ProjectFolder(), masters);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Texts, (std::vector<std::string>{"000004", "M4", " 2", "C1", "  1", " 2"}));
  rows = LoadMemberListRows(EMemberList::Pedestal, fx.ProjectFolder(), masters);
  EXPECT_EQ(rows[0].Texts,
            (std::vector<std::string>{"000004", "M4", "2FL", "", "  1", " 1200 mm"}));
  EXPECT_EQ(MemberFloorText(-1, masters), "各階共通");
  EXPECT_EQ(MemberFloorText(51, masters), "不明");
  EXPECT_EQ(MemberFloorText(-2, masters), "不明");
  EXPECT_EQ(MemberFloorText(2, masters), "2FL");
}

}  // namespace
