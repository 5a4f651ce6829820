#pragma once
// Test support for a member program's batch run in the test's own process: the program object
// loaded from the fixture project, the "[LogData]" rows and saved lines the batch leaves, and
// the question and closing message of an interactive run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/uiservices.h"
#include "members/common/memberbatch.h"
#include "members/common/testing/memberapptest.h"

namespace membertest {

// Movement, object, status, floor, member kind, text.
using LogRow = std::tuple<int, int, int, int, int, std::string>;

// Two runs' lines compared one by one, each named by its bar in a failure.
inline void ExpectSameLines(const CProcDataArray& got, const CProcDataArray& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i] == want[i]) << i << " " << got[i].PartName << " " << got[i].TotalLength;
}

// `Batch` is the program's batch: Batch(app, batchMode).
template <class App, CMemberBatchResult (*Batch)(App&, bool)>
class CMemberBatchTest : public CMemberAppTest {
 protected:
  // A line of an earlier calculation at number 40 and of mark "OLD": the batch numbers its
  // lines on from it.
  void AddEarlierLine() {
    Project()->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (40, 'OLD')");
    dbtest::FillAsWritten<CCtrlDBProcData>(*Project());
  }
  // The program object on the fixture's program and project folders, masters and settings read.
  void LoadApp() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }
  std::vector<LogRow> Log() {
    std::vector<LogRow> rows;
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[LogNo]";
    rs.ScanRows([&] {
      rows.emplace_back(rs.m_Movement, rs.m_ObjectIndex, rs.m_StatusCode, rs.m_Floor,
                        rs.m_PartIndex, rs.m_Document);
    });
    return rows;
  }
  // The saved lines of a mark in number order, their numbers apart (in `numbers`): a
  // recalculation stores the same lines under new numbers.
  CProcDataArray Saved(const std::string& mark, std::vector<std::int64_t>* numbers = nullptr) {
    CProcDataArray lines;
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.SetFilter("[Mark] = ?", {mark});
    rs.m_strSort = "[RcdNo]";
    rs.ScanRows([&] {
      CProcDataRecord l;
      GetProcDataRow(rs, l);
      l.RcdNo = 0;
      lines.push_back(l);
      if (numbers) numbers->push_back(rs.m_RcdNo);
    });
    return lines;
  }
  std::vector<std::int64_t> Numbers(const std::string& mark) {
    std::vector<std::int64_t> numbers;
    Saved(mark, &numbers);
    return numbers;
  }
  // An interactive run asks first: "No" runs nothing; "Yes" calculates the one member the
  // fixture project can calculate and ends with the closing message.
  void ExpectAsksAndTellsTheEnd() {
    ui.QueueAnswer(rbui::Answer::No);
    EXPECT_FALSE(Batch(app, false).Asked);
    EXPECT_TRUE(Log().empty());
    ui.QueueAnswer(rbui::Answer::Yes);
    const CMemberBatchResult r = Batch(app, false);
    EXPECT_EQ(r.Calculated, 1);
    ASSERT_FALSE(ui.messages.empty());
    // The end names each member that failed, was passed over or gave no line.
    EXPECT_EQ(ui.messages.back().text, BatchEndMessage(r.FailedMembers));
    EXPECT_EQ(r.FailedMembers.empty(), r.Failed + r.PassedOver + r.WithoutLines == 0);
  }

  App app;
};

}  // namespace membertest
