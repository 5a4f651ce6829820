// The footing batch over a project: the registration with its section is saved after the
// table's highest number with its "計算終了" row; a mark without a section logs only
// "断面不良"; a strip without length "明細生成不能"; the target range chooses, the member kind
// of the extension settings goes into the lines and the log rows; a database error in the
// lookup fails that registration only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/startcheck.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingbatch.h"
#include "members/footing/footingcalc.h"
#include "members/footing/tests/footingproject.h"

namespace {
using namespace membertest;
using namespace footingtest;

class FootingBatchTest : public CMemberBatchTest<CFootingApp, RunFootingBatch> {
 protected:
  void SetUp() override {
    WriteFootingProject(fx.ProjectFolder());
    AddEarlierLine();
    LoadApp();
  }
  // What the calculation alone gives for registration 1.
  CProcDataArray Calculated() {
    CFootingCalc calc(app, app.m_BaseMethod, app.m_CalcTarget, fx.ProjectFolder());
    CProcDataArray lines;
    EXPECT_EQ(calc.CalculateFooting(Registration(1, "F1", 2), lines), EFootingCalc::Calculated);
    return lines;
  }
};

TEST_F(FootingBatchTest, EachRegistrationIsSavedOrLogged) {
  const CMemberBatchResult r = RunFootingBatch(app, true);
  EXPECT_TRUE(r.MembersRead);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(r.PassedOver, 1);
  EXPECT_EQ(r.WithoutLines, 1);
  EXPECT_EQ(r.Failed, 0);

  const CProcDataArray want = Calculated();
  ASSERT_FALSE(want.empty());
  std::vector<std::int64_t> numbers;
  const CProcDataArray saved = Saved("F1", &numbers);
  EXPECT_EQ(DumpFootingLines(saved), DumpFootingLines(want));
  ASSERT_EQ(numbers.size(), want.size());
  for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], 41 + std::int64_t(i));

  const std::vector<LogRow> wantLog = {
      {2002, 3002, 1000, 2, 1001, "計算終了[1]"},
      {2002, 3002, 1002, 3, 1001, "断面不良[2]"},
      {2002, 3002, 1002, 4, 1001, std::string("明細生成不能[3]") + kMemberNoLinesReason},
  };
  EXPECT_EQ(Log(), wantLog);
  EXPECT_TRUE(app.m_FabLines.empty());
  // Batch mode asks nothing and ends without a closing message.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.warnings, 2);  // registrations 2 and 3
}

// A hairpin pitch of 0 with hairpin bars given lays none, as the footing program reads a pitch
// of 0: the footing keeps its other lines and ends "計算終了", no fault, its row naming the bars
// not laid. A footing left without a line by pitches of 0 names them after "明細生成不能".
TEST_F(FootingBatchTest, BarsAtAPitchOf0AreNotLaidAndAFootingWithoutALineNamesThem) {
  RunFootingBatch(app, true);
  CProcDataArray laid = Saved("F1");
  Project()->Exec("DELETE FROM [ProcData] WHERE [Mark] <> 'OLD'; DELETE FROM [LogData]");
  Project()->Exec("UPDATE [PartBase] SET [CenterPitch] = 0 WHERE [Mark] = 'F1'");
  // The strip given a length, every bar of its section at a pitch of 0: no line.
  Project()->Exec("UPDATE [SingleBase] SET [Length] = 3000 WHERE [RcdNo] = 3");
  Project()->Exec("UPDATE [PartBase] SET [CenterSize] = 13, [CenterPitch] = 0, "
                  "[SideSize] = 10, [SidePitch] = 0, [SidePiece] = 0 WHERE [Mark] = 'S1'");
  Project()->Exec("UPDATE [PartBaseDetail] SET [Pitch0] = 0 WHERE [RcdNo] = 2");
  const CMemberBatchResult r = RunFootingBatch(app, true);
  EXPECT_EQ(r.Failed, 0);
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 2, 1001, "計算終了[1]（ピッチ 0 で配筋なし: 松葉筋 ＠）"},
      {2002, 3002, 1002, 3, 1001, "断面不良[2]"},
      {2002, 3002, 1002, 4, 1001,
       "明細生成不能[3]（ピッチ 0 で配筋なし: 松葉筋 ＠, 組立筋 ＠, ベース筋 Ａ部 ＠, ベース筋 Ａ部直交 "
       "＠）"},
  };
  EXPECT_EQ(Log(), want);
  laid.erase(std::remove_if(laid.begin(), laid.end(),
                            [](const CProcDataRecord& l) { return l.PartName == "松葉筋"; }),
             laid.end());
  const CProcDataArray saved = Saved("F1");
  ASSERT_EQ(saved.size(), laid.size());
  EXPECT_EQ(DumpFootingLines(saved), DumpFootingLines(laid));
}

TEST_F(FootingBatchTest, TheTargetRangeChoosesAndTheMemberKindFollowsTheSettings) {
  ASSERT_GT(app.m_nPartCount, 2);
  app.m_CalcTarget.TargetOn = 1;
  app.m_CalcTarget.TargetFrom = 1;
  app.m_CalcTarget.TargetTo = 2;
  app.m_CalcTarget.PartChoice = 1;
  app.m_CalcTarget.PartFrom = 1;
  app.m_CalcTarget.PartTo = 1;
  app.m_CalcTarget.PartSelection = 2;
  RunFootingBatch(app, true);
  const int kind = app.m_Parts[2].Code;
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 2, kind, "計算終了[1]"},
      {2002, 3002, 1002, 3, 1001, "断面不良[2]"},
  };
  EXPECT_EQ(Log(), want);
  const CProcDataArray saved = Saved("F1");
  ASSERT_FALSE(saved.empty());
  for (const CProcDataRecord& l : saved) EXPECT_EQ(l.PartCode, kind);
}

// Marks reach SQL only as bound values: a quote in a mark is a mark like any other, and a mark
// of other letter case is no match.
TEST_F(FootingBatchTest, MarksAreLookedUpAsBoundValuesInTheirOwnCase) {
  CPartBaseRecord quoted = RectSection("F'1", 5);
  ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), 3, &quoted));
  WriteRegistration(fx.ProjectFolder(), Registration(4, "F'1", 5));
  WriteRegistration(fx.ProjectFolder(), Registration(5, "f1", 5));
  WriteRegistration(fx.ProjectFolder(), Registration(6, "F1' OR '1'='1", 5));
  app.m_CalcTarget.TargetOn = 1;
  app.m_CalcTarget.TargetFrom = 4;
  app.m_CalcTarget.TargetTo = 6;
  RunFootingBatch(app, true);
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 5, 1001, "計算終了[4]"},
      {2002, 3002, 1002, 5, 1001, "断面不良[5]"},
      {2002, 3002, 1002, 5, 1001, "断面不良[6]"},
  };
  EXPECT_EQ(Log(), want);
  EXPECT_FALSE(Saved("F'1").empty());
}

TEST_F(FootingBatchTest, ADatabaseErrorInTheLookupFailsThatRegistrationOnly) {
  Project()->Exec("DROP TABLE [PartBaseDetail]");
  const CMemberBatchResult r = RunFootingBatch(app, true);
  EXPECT_EQ(r.Calculated, 0);
  // Told in the shared wording of a missing table, with what to do (the engine's message goes
  // to standard error).
  const std::string why = std::string("データベースエラー: 表 [PartBaseDetail] がありません。 ") +
                          kAdviceRestoreProject;
  const std::vector<LogRow> want = {
      {2002, 3002, 1002, 2, 1001, "計算失敗[1] " + why},
      {2002, 3002, 1002, 2, 1001, std::string("明細生成不能[1]") + kMemberNoLinesAfterFailure},
      {2002, 3002, 1002, 3, 1001, "断面不良[2]"},
      {2002, 3002, 1002, 4, 1001, "計算失敗[3] " + why},
      {2002, 3002, 1002, 4, 1001, std::string("明細生成不能[3]") + kMemberNoLinesAfterFailure},
  };
  EXPECT_EQ(Log(), want);
}

TEST_F(FootingBatchTest, InteractiveBatchAsksShowsItsStepsAndTellsTheEnd) {
  ASSERT_NO_FATAL_FAILURE(ExpectAsksAndTellsTheEnd());
  auto seen = [&](const std::string& text) {
    for (const std::string& e : ui.events)
      if (e.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(seen(kFootingBatchTitle));
  EXPECT_TRUE(seen("計算中．．．断面読込中[1]"));
  EXPECT_TRUE(seen("計算中．．．構造計算中[1]"));
  EXPECT_FALSE(seen("計算中．．．構造計算中[2]"));  // passed over after its lookup
  // The end message names the footing without a section (and the strip without a line) by
  // floor, mark, number and position, with the way to the log.
  const std::string& end = ui.messages.back().text;
  EXPECT_NE(end.find(" F9（番号 000002 X1-Y1）\n"), std::string::npos) << end;
  EXPECT_NE(end.find(" S1（番号 000003 X1-Y1）\n"), std::string::npos) << end;
  EXPECT_NE(end.find("RunLogView"), std::string::npos) << end;
}

}  // namespace
