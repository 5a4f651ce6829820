// The spacer lists' workbook layout, read back from the written file.
#include "spacer/spacerexcelwriter.h"

#include <gtest/gtest.h>

#include "common/db/testing/dbfixture.h"
#include "common/print/testing/xlsxreader.h"
#include "spacer/extractresults.h"
#include "spacer/tests/spacerfixture.h"

namespace {

using namespace spacertest;

// The sheet holds title, site name, headings and sub-header in rows 1 to 4, then one row per group
// and the totals. The list starts in column B, so its nine headings fill B to J and K3 must not
// exist.
TEST(SpacerExcelWriter, SummaryLayoutAndPageSetup) {
  CTempFolder out;
  const CListTable list = SummaryList(
      SummariseExtract({Row(1, 1001, 1, 15), Row(2, 1004, 2, 16)}), CSpacerApp());
  CSpacerExcelWriter writer;
  // A site name that starts with an equals sign must be stored as text, or the spreadsheet would
  // calculate it.
  writer.m_strSiteName = "=SUM(A1)現場";
  writer.m_strTitle = kSummaryTitle;
  ASSERT_TRUE(writer.WriteList(&list, out / "s.xlsx")) << writer.Error();

  rbprinttest::CXlsxSheet sheet(out / "s.xlsx");
  EXPECT_NE(sheet.WorkbookXml().find("name=\"一覧\""), std::string::npos);
  EXPECT_EQ(sheet.Text("A1"), "　");
  EXPECT_EQ(sheet.Text("B1"), "スペーサー部位使用個数表");
  EXPECT_EQ(sheet.Text("B2"), "=SUM(A1)現場");
  EXPECT_TRUE(sheet.Cell("B2").isText);
  EXPECT_FALSE(sheet.Cell("B2").isFormula);
  EXPECT_TRUE(sheet.IsBold(sheet.Cell("B2").style));
  EXPECT_EQ(sheet.Text("B3"), "階層");
  EXPECT_EQ(sheet.Text("J3"), "梁用W型ｸﾛ");
  EXPECT_FALSE(sheet.Has("K3"));
  EXPECT_TRUE(sheet.IsBold(sheet.Cell("C3").style));
  EXPECT_EQ(sheet.Text("D4"), "H200以上");
  EXPECT_EQ(sheet.Text("B5"), "1F");
  // Kind 1 is the fourth cell of a list row, hence column E; kind 2 follows in F, where the totals
  // row must show 16.
  EXPECT_EQ(sheet.Text("E5"), "15");
  EXPECT_EQ(sheet.Text("C6"), "柱");
  EXPECT_EQ(sheet.Text("C7"), "合計");
  EXPECT_EQ(sheet.Text("F7"), "16");
  EXPECT_FALSE(sheet.Has("B8") || sheet.Has("C8"));
  // The margin texts leave out the closing quote, so further digits after 0.069 still match.
  for (const char* part :
       {"orientation=\"portrait\"", "paperSize=\"9\"", "fitToPage=\"1\"", "fitToHeight=\"0\"",
        "left=\"0.069", "right=\"0.069", "top=\"0.069", "bottom=\"0.069"})
    EXPECT_NE(sheet.Xml().find(part), std::string::npos) << part;
}

TEST(SpacerExcelWriter, UnwritablePathIsAnError) {
  CTempFolder out;
  const CListTable list = AllRowsList({});
  CSpacerExcelWriter writer;
  // The folder "missing" is not created in the temporary folder, so the file cannot be opened for
  // writing.
  EXPECT_FALSE(writer.WriteList(&list, out / "missing/x.xlsx"));
  EXPECT_NE(writer.Error(), "");
  EXPECT_FALSE(writer.WriteList(nullptr, out / "x.xlsx"));
}

}  // namespace
