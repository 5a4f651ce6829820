// Every member program's batch form ("X.EXE 1", as the launcher's 計算実行 starts it without
// emptying "計算結果") replaces its earlier lines, so a project calculated twice does not weigh
// double. Each program runs twice as a process on a small
// project of its kind beside a hand-entered line: the second run leaves the lines of the first,
// and the hand-entered line stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/testing/filledcolumns.h"
#include "members/common/testing/memberprocesstest.h"
#include "tests/e2e/batchforms.h"

namespace {

// Every "[ProcData]" row but its number, sorted: the lines whatever order they were saved in.
std::vector<std::string> StoredLines(const std::string& projectFolder) {
  std::vector<std::string> rows;
  CCtrlDBProcData rs;
  rs.m_strFolder = projectFolder;
  rs.ScanRows([&] {
    const std::string row = membertest::ProcDataRowText(rs);
    rows.push_back(row.substr(row.find(' ') + 1));
  });
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(BatchFormTwice, GivesTheLinesOfOneRunAndKeepsAHandEnteredLine) {
  const std::string hand = "0  0 0 OLD";
  for (const e2etest::CBatchForm& p : e2etest::BatchForms()) {
    SCOPED_TRACE(p.exe);
    CProjectFixture fx;
    ASSERT_TRUE(e2etest::WriteBatchFormProject(p, fx));
    CDbConnection::Get(fx.ProjectDb())
        ->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark], [TotalLength]) VALUES (7, 'OLD', 1234)");
    dbtest::FillAsWritten<CCtrlDBProcData>(*CDbConnection::Get(fx.ProjectDb()));

    ASSERT_NO_FATAL_FAILURE(membertest::RunProgram(fx.ProgramFolder(), p.built,
                                                   std::string(p.exe), {"1"}));
    const std::vector<std::string> once = StoredLines(fx.ProjectFolder());
    ASSERT_NO_FATAL_FAILURE(membertest::RunProgram(fx.ProgramFolder(), p.built,
                                                   std::string(p.exe), {"1"}));
    const std::vector<std::string> twice = StoredLines(fx.ProjectFolder());
    EXPECT_GT(once.size(), 1u) << "the project gives no line";
    EXPECT_EQ(twice, once);
    EXPECT_EQ(std::count_if(twice.begin(), twice.end(),
                            [](const std::string& row) { return row.find(" OLD ") != std::string::npos; }),
              1);
    CDbConnection::ReleaseAll();
  }
}

}  // namespace
