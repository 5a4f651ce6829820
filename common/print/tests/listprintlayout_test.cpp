// The pieces of the registration lists' print that every list shares: the header texts, a
// frame wider than its columns, and the pages of a list whose rows take several lines.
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

// A row of several lines is not parted between pages unless it is longer than a page.
TEST(ListLinePages, KeepsARowOnOnePage) {
  using Page = std::vector<CListLine>;
  struct Case {
    const char* name;
    std::vector<int> rowLines;
    int linesPerPage;
    std::vector<Page> pages;
  } cases[] = {
      {"no rows", {}, 5, {}},
      {"no line a page", {1, 1}, 0, {}},
      {"one line each, a full last page", {1, 1, 1, 1}, 2, {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
      {"a row that does not fit the rest begins the next page",
       {2, 2, 1},
       3,
       {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}, {2, 0}}}},
      {"a row longer than a page begins one and goes on",
       {1, 4, 1},
       3,
       {{{0, 0}}, {{1, 0}, {1, 1}, {1, 2}}, {{1, 3}, {2, 0}}}},
      {"a row of no lines takes one", {0, 1}, 5, {{{0, 0}, {1, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListLinePages(c.rowLines, c.linesPerPage), c.pages);
  }
}
