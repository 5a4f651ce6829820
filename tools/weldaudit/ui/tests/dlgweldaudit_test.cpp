// The joint count's windows: the checks of the ranges, the list of the result dialog and its
// print to PDF on landscape A4.
#include "tools/weldaudit/ui/dlgweldaudit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"

namespace {

// The fixed values pass each filter of BuildGroups: 1004 is a column part, 1001 is not an excluded
// type, and MatrialTypeIndex stays 0. A test therefore varies just the floor, length, joints and
// size.
CJointRow ColumnRow(std::int32_t floor, std::int32_t length, std::int32_t joints,
                    std::int32_t size = 1003) {
  CJointRow r;
  r.PartCode = 1004;
  r.FloorIndex = floor;
  r.MatrialCode = 1003;
  r.SizeCode = size;
  r.TypeCode = 1001;
  r.TotalLength = length;
  r.PressJoiuntCount = joints;
  return r;
}

class DlgWeldAuditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbprinttest::TestApp();
    app.ProjectFolder = fx.ProjectFolder();
    app.Information.ConstructionName = "テスト工事";
    app.Information.ConstructionNameSub = "第二期";
    app.Floors.Reset(kWeldFloors);
    app.Floors.FloorName[1] = "1FL";
    app.Floors.FloorName[2] = "2FL";
    app.Sizes = {CSizeEntry{1003, "D19", 2.25, 19}, CSizeEntry{1004, "D22", 3.04, 22}};
    app.Materials = {CMatrialEntry{1003, "SD345", 0}};
    // With the default range 5000 to 6500 for D19 and D22, these rows give 2 within on 1FL for
    // D19, 3 above on 2FL for D19 (7000 is over 6500) and 1 within on 2FL for D22. The expected
    // cells and totals below follow from this.
    app.Rows = {ColumnRow(1, 6000, 2), ColumnRow(2, 7000, 3), ColumnRow(2, 6000, 1, 1004)};
  }
  CProjectFixture fx;
  CWeldSpliceAuditApp app;
  rbui::CRecordingUi ui;
  // Declared after `ui`, so it is destroyed first and the recorder outlives its installation.
  rbui::CScopedUi installedUi{ui};
};

TEST_F(DlgWeldAuditTest, RangeChecksStopTheRun) {
  struct Case {
    const char* name;
    int field;  // condition
    const char* lower;
    const char* upper;
    const char* message;
  };
  // The fields are indexed in the order of DefaultJointConditions: 0 is D19, 2 is D25, 6 is D38.
  // 3001 against 3000 and 12001 against 12000 each miss the limit by one.
  const Case cases[] = {
      {"lower above upper", 0, "7000", "6500", "D19 入力に誤りがあります"},
      {"D38 lower above upper", 6, "3001", "3000", "D38 入力に誤りがあります"},
      {"above 12000", 2, "5000", "12001", "D25 の上限：0 から 12000 までの整数を入力してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWeldSpliceAuditDlg dlg(app);
    bool opened = false;
    dlg.m_runJoint = [&](CJoint&) { opened = true; };
    dlg.m_lower[c.field]->setText(c.lower);
    dlg.m_upper[c.field]->setText(c.upper);
    // The recorder is shared by all cases; without clearing, front() would return the message of
    // an earlier case.
    ui.messages.clear();
    dlg.OnRun();
    EXPECT_FALSE(opened);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.front().text, c.message);
  }
}

TEST_F(DlgWeldAuditTest, DisabledDiameterIsStillChecked) {
  CWeldSpliceAuditDlg dlg(app);
  dlg.m_checks[0]->setChecked(false);
  // 9000 lies above the default upper length of 6500, so the order check fails although D19 is
  // switched off.
  dlg.m_lower[0]->setText("9000");
  CJointConditions read;
  EXPECT_FALSE(dlg.ReadConditions(&read));
  EXPECT_EQ(ui.messages.back().text, "D19 入力に誤りがあります");
}

TEST_F(DlgWeldAuditTest, RunOpensTheCountAfterTheQuestion) {
  CWeldSpliceAuditDlg dlg(app);
  std::vector<std::vector<QString>> shown;
  QString within;
  dlg.m_runJoint = [&](CJoint& joint) {
    for (int r = 0; r < joint.m_list->rowCount(); ++r) {
      std::vector<QString> line;
      for (int c = 0; c < joint.m_list->columnCount(); ++c) line.push_back(joint.m_list->item(r, c)->text());
      shown.push_back(line);
    }
    within = joint.m_editWithin->text();
  };
  // The queued No is used up by the first run, which must open nothing; the second run goes on
  // without a queued answer.
  ui.QueueAnswer(rbui::Answer::No);
  dlg.OnRun();
  EXPECT_TRUE(shown.empty());
  dlg.OnRun();
  EXPECT_EQ(ui.messages.back().text, "カウントを開始しますか？");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0][0], "1FL");
  // Column 3 is the row total after the floor and two groups: on 2FL, 1 within from D22 and 3
  // above from D19.
  EXPECT_EQ(shown[1][3], "    1(    3)");
  EXPECT_EQ(shown[2][0], "合　　計");
  EXPECT_EQ(within, "3");
}

TEST_F(DlgWeldAuditTest, HeadsOfGroupsMissingFromTheMastersStayAligned) {
  app.Materials.clear();  // the grade is unknown: its columns are titled from codes
  CJoint joint(app, "site", DefaultJointConditions());
  // Floor name, two groups and row total make four columns; an unknown grade must not merge or
  // drop a group.
  ASSERT_EQ(joint.m_list->columnCount(), 4);
  EXPECT_EQ(joint.m_list->horizontalHeaderItem(1)->text(), "D19(1003)");
  EXPECT_EQ(joint.m_list->horizontalHeaderItem(2)->text(), "D22(1003)");
  EXPECT_EQ(joint.m_list->item(1, 2)->text(), "    1(    0)");
}

TEST_F(DlgWeldAuditTest, PrintsTheTableOnLandscapeA4) {
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  rbprint::CScopedPrinterChooser installed(chooser);
  CJoint joint(app, "site", DefaultJointConditions());
  ui.messages.clear();
  joint.OnPrint();
  ASSERT_EQ(joint.m_lastOutcome, EPrintOutcome::Printed);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  const std::string pdf = chooser.m_files.back();
  EXPECT_EQ(ui.messages.back().text, "印刷が終了しました。\nFILE : [ " + pdf + " ]");
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 1);
  const auto size = rbprinttest::PdfFirstPageSize(pdf);
  // A4 landscape is 297 x 210 mm, which is about 842 x 595 points at 72 to the inch.
  EXPECT_NEAR(size.width, 842, 2);
  EXPECT_NEAR(size.height, 595, 2);
  const std::string text =
      rbprinttest::RunCommand("pdftotext " + rbprinttest::ShellQuote(pdf) + " - 2>/dev/null");
  // Cells are searched in pieces, so the padding within them does not matter: "2(" comes from the
  // 2 within on 1FL and "3)" from the 3 above on 2FL.
  for (const char* expected : {"圧接(長尺割増)個所一覧", "階別", "1FL", "2FL", "D19(SD345)",
                               "2(", "3)", "合計", "単位(箇所)"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(DlgWeldAuditTest, AbortAsksFirst) {
  CJoint joint(app, "site", DefaultJointConditions());
  // The answer has to be queued before the call, because OnAbort asks its question while it runs.
  ui.QueueAnswer(rbui::Answer::No);
  joint.OnAbort();
  EXPECT_EQ(ui.messages.back().text, "中断しますか？");
  EXPECT_EQ(joint.result(), 0);
}

}  // namespace
