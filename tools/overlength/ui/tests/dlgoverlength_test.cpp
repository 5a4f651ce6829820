// The long-material check's windows: the limits refused when not positive whole numbers, the
// list over the working set, exclusion by selection and the conversion press.
#include "tools/overlength/ui/dlgoverlength.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"

namespace {

// Holds a started audit over six lines, with a recording UI in place of real message boxes. The
// tests go on past the yes/no questions without anyone pressing a button.
class DlgOverlengthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Widgets need an application object, so this comes before anything else.
    rbprinttest::TestApp();
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
    ASSERT_EQ(audit.StartUp(fx.ProgramFolder()), COverlengthAudit::EStart::kReady);
    // Ties the codes to diameters 13 and 22 for this test; the expected 4260 and 4500 depend on
    // them.
    audit.Sizes = {{1002, "D13", 0, 13}, {1005, "D22", 0, 22}};
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    // Five lines are over their limits and the last, at 100, is only read, hence the counts 6 and
    // 5.
    const std::pair<std::int32_t, std::int32_t> lines[] = {
        {1002, 8001}, {1002, 8002}, {1005, 9001}, {1005, 9002}, {1002, 8003}, {1002, 100}};
    int no = 0;
    for (auto [size, length] : lines) {
      rs.AddNew();
      rs.m_RcdNo = ++no;
      rs.m_PartCode = 1004;
      rs.m_SizeCode = size;
      rs.m_TotalLength = length;
      rs.m_SumPiece = 2;
      rs.m_SubMultiple = 1;
      rs.Update();
    }
  }
  std::string Cell(CDlgLongMatrialList& dlg, int row, int column) {
    return dlg.m_model->data(dlg.m_model->index(row, column), Qt::DisplayRole)
        .toString()
        .toStdString();
  }

  CProjectFixture fx;
  COverlengthAudit audit;
  rbui::CRecordingUi ui;
  // Declared after ui, so it is removed before the object it points to is destroyed.
  rbui::CScopedUi installedUi{ui};
};

TEST_F(DlgOverlengthTest, LimitsThatAreNotPositiveWholeNumbersAreRefused) {
  // Such a limit is refused, never read as 0, which would list every line of its size.
  for (const char* text : {"abc", "0", "-5", "12.5", ""}) {
    SCOPED_TRACE(text);
    COverlengthAuditDlg dlg(audit);
    bool opened = false;
    dlg.m_runList = [&](CDlgLongMatrialList&) { opened = true; };
    dlg.m_limits[1]->setText(text);
    // Cleared so that the single message expected below can only come from OnRun. One message also
    // shows that the confirmation question was not reached.
    ui.messages.clear();
    dlg.OnRun();
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "入力エラー");
  }
}

TEST_F(DlgOverlengthTest, ListExcludeAndRescan) {
  COverlengthAuditDlg main(audit);
  // Runs inside OnRun in place of exec(), so the checks see the dialog as it stands after its
  // first scan.
  main.m_runList = [&](CDlgLongMatrialList& dlg) {
    EXPECT_EQ(dlg.m_editRead->text(), "6");
    EXPECT_EQ(dlg.m_editListed->text(), "5");
    EXPECT_EQ(Cell(dlg, 0, 0), "000001");
    EXPECT_EQ(Cell(dlg, 0, 2), "柱");
    EXPECT_EQ(Cell(dlg, 0, 7), "D13(1002)");
    EXPECT_EQ(Cell(dlg, 0, 10), "4260");
    EXPECT_EQ(Cell(dlg, 2, 10), "4500");
    ui.messages.clear();
    dlg.OnExclude();
    EXPECT_EQ(ui.messages.back().text, "選択が不十分です！");
    auto* sel = dlg.m_list->selectionModel();
    sel->select(dlg.m_model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Select adds to the selection, so rows 1 and 3 are both chosen and records 2 and 4 go.
    sel->select(dlg.m_model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dlg.OnExclude();
    EXPECT_EQ(ui.messages.back().text, "2 件を削除しました。");
    EXPECT_EQ(dlg.m_editListed->text(), "3");
    EXPECT_EQ(dlg.m_model->rowCount(), 3);
    // click() emits clicked as a real press does; setChecked would not start the scan.
    dlg.m_checkWeld->click();  // off: the 40d rule, and every line back
    EXPECT_EQ(dlg.m_model->rowCount(), 5);
    // Row 2 is the D22 line of 9001, now with a lap of 880: 9881 / 2 = 4940 instead of 4500.
    EXPECT_EQ(Cell(dlg, 2, 10), std::to_string((9001 + 880) / 2));
  };
  main.OnRun();
  EXPECT_NE(std::find(ui.events.begin(), ui.events.end(), "message:確認:計算結果を精査しますか？"),
            ui.events.end());
}

// A record number of any length is read whole: the list's number column is widened to it.
TEST_F(DlgOverlengthTest, RecordNumbersPastSixDigitsReadWhole) {
  // Record 5 becomes 2147483645, just under the largest 32-bit value. It is the fifth listed line,
  // so it shows in row 4.
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("UPDATE [ProcData] SET [RcdNo] = [RcdNo] + 2147483640 WHERE [RcdNo] = 5");
  COverlengthAuditDlg main(audit);
  // Without this flag the test would pass even if the list were not opened.
  bool listed = false;
  main.m_runList = [&](CDlgLongMatrialList& dlg) {
    listed = true;
    EXPECT_EQ(Cell(dlg, 4, 0), "2147483645");
    QTableView& list = *dlg.m_list;
    // The margin Qt's item views leave on each side of a text. The column must hold the digits and
    // both margins, or the number would be cut short.
    const int margin =
        list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    EXPECT_GE(list.columnWidth(0),
              list.fontMetrics().horizontalAdvance(QStringLiteral("2147483645")) + 2 * margin);
  };
  main.OnRun();
  EXPECT_TRUE(listed);
}

TEST_F(DlgOverlengthTest, ConvertMarksRowsAndASecondPressWritesNothing) {
  CDlgLongMatrialList dlg(audit, "site");
  dlg.OnConvert();
  EXPECT_EQ(Cell(dlg, 0, 10), "変換済(4260)");
  EXPECT_EQ(Cell(dlg, 0, 11), "変換済(4)");
  auto db = CDbConnection::Get(fx.ProjectDb());
  // One weighted sum over the four columns the conversion writes. The weights differ so that a
  // change in one column is unlikely to be hidden by a change in another.
  const auto sum = [&] {
    return std::get<std::int64_t>(
        db->QueryValue("SELECT SUM([TotalLength]) + SUM([SumPiece]) * 7 + "
                       "SUM([SubMultiple]) * 13 + SUM([PressJointCount]) * 17 FROM [ProcData]"));
  };
  const std::int64_t once = sum();
  dlg.OnConvert();
  EXPECT_EQ(sum(), once);
}

TEST_F(DlgOverlengthTest, FailedConversionIsReported) {
  CDlgLongMatrialList dlg(audit, "site");
  auto db = CDbConnection::Get(fx.ProjectDb());
  // Set after the dialog is built, so its list is filled and only the writing fails.
  db->Exec("PRAGMA query_only = ON");
  ui.messages.clear();
  dlg.OnConvert();
  // Lifted before the checks, because a failing ASSERT leaves the test at once and would keep the
  // connection read-only.
  db->Exec("PRAGMA query_only = OFF");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, "エラー");
  EXPECT_NE(ui.messages.back().text.find("5 件"), std::string::npos);
  // Still the plain value: a row whose change was undone must not look converted.
  EXPECT_EQ(Cell(dlg, 0, 10), "4260");
}

}  // namespace
