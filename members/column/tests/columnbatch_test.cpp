// The column batch over a project: run 1 (three floors, every section) is saved with its
// "計算終了" row and gives the engine's lines with finished codes; run 2 (a floor without a
// section) logs "計算失敗" and "明細生成不能". The classification marks run 1's lines and log row,
// the start and end numbers choose the runs, and "ColumnLayout.EXE 1" started as the launcher
// starts it does the same as the batch called in the process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "members/column/columnapp.h"
#include "members/column/columnbatch.h"
#include "members/column/columncalc.h"
#include "members/column/tests/columnproject.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/common/testing/memberprocesstest.h"

namespace {
using namespace coltest;
using namespace membertest;

class ColumnBatchTest : public CMemberBatchTest<CColumnApp, RunColumnBatch> {
 protected:
  void SetUp() override {
    WriteThreeFloorProject(fx.ProjectFolder(), 1, 1);
    CColumnRunInput two = WriteThreeFloorProject(fx.ProjectFolder(), 2, 0, false);
    two.ChainMark[1] = "C9";
    WriteRun(fx.ProjectFolder(), two);
    AddEarlierLine();
    LoadApp();
  }
  // The saved lines after the earlier maximum, numbered on from it.
  CProcDataArray Saved() {
    CProcDataArray saved;
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.SetFilter("[Mark] <> ?", {std::string("OLD")});
    rs.m_strSort = "[RcdNo]";
    std::int32_t expectedNo = 41;
    rs.ScanRows([&] {
      CProcDataRecord line;
      GetProcDataRow(rs, line);
      EXPECT_EQ(line.RcdNo, expectedNo++);
      saved.push_back(Bare(line));
    });
    return saved;
  }
  // Without the fields the save fills (number, date).
  static CProcDataRecord Bare(CProcDataRecord r) {
    r.RcdNo = 0;
    r.DateYY = r.DateMM = r.DateDD = r.DateHH = 0;
    return r;
  }
  // The engine's lines of run 1 with the codes completed as the program completes them.
  CProcDataArray Expected() {
    CProcDataArray lines = EngineLinesOfThreeFloorRun(app.m_ExtSettings);
    CColumnCalc calc(app);
    calc.CompleteCodes(lines);
    const std::int32_t kind = calc.MemberKind(1);
    for (CProcDataRecord& r : lines) {
      if (kind != kColumnPartCode) r.PartCode = kind;
      r = Bare(r);
    }
    return lines;
  }
};

// The failure row of run 2, whose mark has no section: the reason with the mark and floor, not
// "計算失敗[2]" alone.
const std::string kNoSectionOf2 = "計算失敗[2] 柱断面が登録されていません！ 符号: C9  階: 2";

TEST_F(ColumnBatchTest, EachRunIsSavedOrLogged) {
  const CMemberBatchResult r = RunColumnBatch(app, true);
  EXPECT_TRUE(r.MembersRead);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(r.Failed, 1);
  EXPECT_EQ(r.WithoutLines, 1);
  const CProcDataArray saved = Saved();
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved, Expected());
  // Finished codes: each size code names a size of the master.
  for (const CProcDataRecord& l : saved) EXPECT_GT(app.GetSizeValue(l.SizeCode), 0) << l.PartName;
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 1, 1004, "計算終了[1]"},
      {2002, 3002, 1002, 1, 1004, kNoSectionOf2},
      {2002, 3002, 1002, 1, 1004, "明細生成不能[2]（計算失敗のため）"},
  };
  EXPECT_EQ(Log(), want);
  EXPECT_TRUE(app.m_FabLines.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ColumnBatchTest, ClassificationMarksTheChosenRunsLinesAndLogRow) {
  app.m_nPartCount = 2;
  app.m_Parts[1].Code = 1777;
  app.m_ExtSettings.Classify = 1;
  app.m_ExtSettings.ClassifyPart = 1;
  app.m_ExtSettings.ClassifyFrom = 1;
  app.m_ExtSettings.ClassifyTo = 1;
  RunColumnBatch(app, true);
  const CProcDataArray saved = Saved();
  ASSERT_FALSE(saved.empty());
  for (const CProcDataRecord& l : saved) EXPECT_EQ(l.PartCode, 1777);
  EXPECT_EQ(saved, Expected());
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 1, 1777, "計算終了[1]"},
      {2002, 3002, 1002, 1, 1004, kNoSectionOf2},
      {2002, 3002, 1002, 1, 1004, "明細生成不能[2]（計算失敗のため）"},
  };
  EXPECT_EQ(Log(), want);
}

TEST_F(ColumnBatchTest, StartAndEndNumbersChooseTheRuns) {
  struct Case {
    int start, end;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {2, 2, {kNoSectionOf2, "明細生成不能[2]（計算失敗のため）"}},
      {0, 1, {"計算終了[1]", kNoSectionOf2, "明細生成不能[2]（計算失敗のため）"}},  // one of them 0: all runs
      {3, 9, {kMemberLogNothing}},  // none chosen: said once
  };
  for (const Case& c : cases) {
    Project()->Exec("DELETE FROM [LogData]");
    app.m_ExtSettings.StartNumber = c.start;
    app.m_ExtSettings.EndNumber = c.end;
    RunColumnBatch(app, true);
    std::vector<std::string> texts;
    for (const LogRow& row : Log()) texts.push_back(std::get<5>(row));
    EXPECT_EQ(texts, c.log) << c.start << ".." << c.end;
  }
}

// A run whose rise floor has no mark (its first column's mark left empty, or a rise floor
// beyond the floors) is logged with the reason, naming the floor, not "明細生成不能[1]" alone.
TEST_F(ColumnBatchTest, ARunWhoseRiseFloorHasNoMarkSaysSo) {
  Project()->Exec(
      "UPDATE [SingleChainChain] SET [ChainMark] = '' WHERE [RcdNo] = 1 AND [ChainNo] = "
      "(SELECT MIN([ChainNo]) FROM [SingleChainChain] WHERE [RcdNo] = 1)");
  const auto floor = static_cast<int>(std::get<std::int64_t>(
      Project()->QueryValue("SELECT [HeadFloor] FROM [SingleChain] WHERE [RcdNo] = 1")));
  app.m_FloorNames[static_cast<std::size_t>(floor)] = "二階";
  const CMemberBatchResult r = RunColumnBatch(app, true);
  EXPECT_EQ(r.WithoutLines, 2);
  EXPECT_EQ(std::get<5>(Log().front()), "明細生成不能[1] 立上階 二階 に柱の符号がありません");
}

TEST_F(ColumnBatchTest, InteractiveBatchAsksAndShowsItsSteps) {
  ASSERT_NO_FATAL_FAILURE(ExpectAsksAndTellsTheEnd());
  const std::string events = [&] {
    std::string all;
    for (const auto& e : ui.events) all += e + "\n";
    return all;
  }();
  EXPECT_NE(events.find("柱構造計算"), std::string::npos) << events;
  EXPECT_NE(events.find("計算中．．．登録件数チェック中"), std::string::npos) << events;
}

TEST_F(ColumnBatchTest, TheProgramRunsTheBatchAsAProcess) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  ASSERT_NO_FATAL_FAILURE(
      RunProgram(fx.ProgramFolder(), RB_COLUMNLAYOUT, "ColumnLayout.EXE", {"1"}));

  const CProcDataArray saved = Saved();
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved, Expected());
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 1, 1004, "計算終了[1]"},
      {2002, 3002, 1002, 1, 1004, kNoSectionOf2},
      {2002, 3002, 1002, 1, 1004, "明細生成不能[2]（計算失敗のため）"},
  };
  EXPECT_EQ(Log(), want);
}

}  // namespace
