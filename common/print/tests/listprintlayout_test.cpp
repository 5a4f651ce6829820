// The pieces of the registration lists' print that every list shares: the header texts and a
// frame wider than its columns.
#include <gtest/gtest.h>

#include "common/print/listprintjob.h"
#include "common/print/listprintlayout.h"

TEST(ListPrintHeader, DateAndConstructionTexts) {
  EXPECT_EQ(ListPrintDateText({2025, 4, 25, 10, 0, 0}, 1, 2), "2025年 4月 25日  page 1/2");
  CInformationRecord info;
  info.ConstructionName = "本社ビル";
  info.ConstructionAddress = "東京";  // the member lists print no address
  EXPECT_EQ(ListConstructionText(info), "工事名称: 本社ビル ");
  info.ConstructionNameSub = "第2期";
  EXPECT_EQ(ListConstructionText(info), "工事名称: 本社ビル 第2期");
}

TEST(ListPrintLayout, FrameWiderThanTheColumns) {
  CListPrintSpec spec;
  spec.m_columns = {{"番 号", 112, 56, EListCellAlign::Centre}, {"符号", 280, 127}};
  EXPECT_EQ(MakeListPrintLayout(spec, 1.0).tableWidth, 280);
  spec.m_nTableWidth = 1824;
  const CListPrintLayout l = MakeListPrintLayout(spec, 2.0);
  EXPECT_EQ(l.tableWidth, 3648);
  EXPECT_EQ(l.columnRight, (std::vector<int>{224, 560}));
}
