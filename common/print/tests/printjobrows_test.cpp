/*
 * Checks the row arithmetic of a print job against fixed numbers, then the header text it loads
 * from a project database, using a job whose pages draw nothing.
 */
#include <gtest/gtest.h>

#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/print/printjob.h"

namespace {

class CRowJob : public CPrintJob {
 public:
  void PrintPage(QPainter&, CPrintInfo&) override {}
};

}  // namespace

TEST(PrintJobRows, RowLayoutOnA600DpiPrinter) {
  const struct {
    double scale;
    // Row heights are scaled and cut, not rounded: 30 * 2.362 = 70.86 gives 70.
    int rowHeight, margin, row, usable, rows;
  } cases[] = {
      {2.362, 30, 236, 70, 4487, (4487 - 363 - 236) / 70},
      {2.362, 50, 236, 118, 4487, (4487 - 363 - 236) / 118},
      {2.362, 0, 236, 0, 4487, 0},  // no row height: no rows rather than a division by zero
  };
  for (const auto& c : cases) {
    CRowJob job;
    job.m_dScale = c.scale;
    EXPECT_EQ(job.SetRowLayout(c.rowHeight), c.rows) << c.rowHeight;
    EXPECT_EQ(job.m_nMarginX, c.margin);
    EXPECT_EQ(job.m_nMarginY, c.margin);
    EXPECT_EQ(job.m_nRowHeight, c.row);
    // Stays the full 4487; the 363 and 236 come off only in the row count.
    EXPECT_EQ(job.m_nPageHeight, c.usable);
    EXPECT_EQ(job.m_nRowsPerPage, c.rows);
  }
  // Pins the first case to a literal, as the table repeats the formula: 3888 / 70 = 55.5, cut to
  // 55.
  EXPECT_EQ((4487 - 363 - 236) / 70, 55);
}

TEST(PrintJobRows, ConstructionNameHeader) {
  CProjectFixture fixture;
  CCurrentDirectory cwd(fixture.ProgramFolder());
  CDbConnection::Get(fixture.ProjectDb())->Exec("DELETE FROM [Information]");
  CRowJob job;
  job.m_strHeader = "前の見出し";
  job.LoadConstructionName(fixture.ProjectFolder());
  EXPECT_EQ(job.m_strHeader, "前の見出し");  // no "[Information]" row yet

  {
    CCtrlDBInfomation rs;
    rs.m_strFolder = fixture.ProjectFolder();
    CRecordsetOpen<CCtrlDBInfomation> open(rs);
    rs.AddNew();
    rs.m_Texts.ConstructionName = "大手町ビル新築工事";
    // Stored with the main name, yet the header expected below leaves it out.
    rs.m_Texts.ConstructionNameSub = "第二期";
    rs.Update();
  }
  job.LoadConstructionName(fixture.ProjectFolder());
  EXPECT_EQ(job.m_strHeader, "大手町ビル新築工事");
  // A failed lookup must keep the name loaded before, not clear it.
  job.LoadConstructionName(fixture.ProgramFolder() + "/no-such-project");
  EXPECT_EQ(job.m_strHeader, "大手町ビル新築工事");
}
