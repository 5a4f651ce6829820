// The labour-rate editor, its small dialogs, the automatic dialogs and the material-name dialog.
// Edge cases shown: 登録 of either automatic dialog (button or F12) without a trial is
// refused instead of giving rates of 0; a failed save shows an error and keeps the dialog and
// LabourRates as they were; rates saved through the dialog read back after a restart whatever
// the order of the size masters.
#include "output/ui/dlglabourrates.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "output/cutlist.h"
#include "output/diameterlist.h"
#include "output/ui/dlgoutputmenu.h"
#include "output/weightdistribution.h"

namespace {

// Flattens a rate's place in LabourRates: the size index runs fastest, then the member kind, then
// the rate kind. Slot(0, 1, 1) is kOutputMaxSizes + 1. All three arguments are indexes from 0, not
// master codes such as 1001.
size_t Slot(int kind, int part, int size) {
  return (static_cast<size_t>(kind) * kOutputMaxParts + static_cast<size_t>(part)) *
             kOutputMaxSizes + static_cast<size_t>(size);
}

// Fills a COutputApp in memory, with no database behind it. It expects a fresh one, since sizes
// and parts are appended while the counts for grades, parts and stock lengths are simply set.
void FillLabourMasters(COutputApp& app, int parts = 3) {
  const char* names[] = {"D10", "D13", "D16"};
  for (int i = 0; i < 3; ++i)
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {1000 + i, names[i], 0.5 + i, 10 + 3 * i,
                                                       1, 1, 0};
  app.Materials[0] = {1003, "SD345", 0};
  app.MaterialCount = 1;
  for (int p = 0; p < parts; ++p)
    app.Parts.push_back({1001 + p, "部位" + std::to_string(p), 1001 + p, 1, 0});
  app.PartCount = parts;
  app.StockLengthCount = 18;
  // 18 stock lengths in steps of 500, from 3500 (code 0) to 12000 (code 17).
  for (int i = 0; i < 18; ++i) app.StockLengths[static_cast<size_t>(i)] = 3500 + 500 * i;
  // Member kind and size both follow i % 3, so with three or more kinds the first kind holds only
  // D10, the second only D13 and the third only D16, 20 rows of weight 100 each. The totals
  // expected below rest on this pairing.
  for (int i = 0; i < 60; ++i) {
    CAmountDataRecord r;
    // At most three member kinds get rows, even when 70 are loaded; the max keeps the divisor from
    // becoming 0 when there are none.
    r.PartCode = 1001 + i % std::max(1, std::min(parts, 3));
    r.FloorIndex = 1;
    r.MatrialCode = 1003;
    r.SizeCode = 1000 + i % 3;
    r.TypeCode = 1001;
    r.RealWeight = 100;
    r.StandardLengthCodeA = i % 18;
    r.StandardPieceA = 5 + i % 7;
    r.StandardLengthCodeB = -1;
    app.AmountRows.push_back(r);
  }
}

// A key pressed on a shown dialog, where its focus is.
void Press(QDialog& dlg, int key) {
  // The key goes to the focused child, and Qt passes a key the child ignores up to the dialog, so
  // shortcuts such as F12 are reached the way a user reaches them.
  dlg.show();
  QWidget* target = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
  QTest::keyClick(target, static_cast<Qt::Key>(key));
}

template <typename T>
std::function<int(QDialog&)> AnswerWith(std::function<int(T&)> act) {
  return [act](QDialog& dlg) {
    T* typed = dynamic_cast<T*>(&dlg);
    return typed ? act(*typed) : static_cast<int>(QDialog::Rejected);
  };
}

TEST(DlgSetMultiple, ListBatchValueAndKinds) {
  rbprinttest::TestApp();
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  COutputApp app;
  FillLabourMasters(app);
  app.LabourRates[Slot(0, 1, 1)] = 5.0;  // kind 0, member kind 1, D13
  // Taken after the 5.0 is set, so the comparison at the end also proves that this rate survives
  // 中断.
  const std::vector<double> before = app.LabourRates;
  CDlgSetMultiple dlg(app);
  EXPECT_EQ(dlg.m_list->horizontalHeaderItem(2)->text(), "D13");
  EXPECT_EQ(dlg.m_list->item(1, 2)->text(), " 5.0");
  EXPECT_EQ(dlg.m_list->item(0, 2)->text(), " 0.0");
  // The same rate weighs that member kind's D13 bars 1.05 times under 実寸歩掛.
  CDiameterList weights;
  // The columns must be collected before the weights are filled in, as FindColumn and ColumnTotals
  // work on them.
  weights.CollectWeightColumns(app);
  weights.FillWeights(app, kGroupPart, kWeightRealLabour, false);
  const int d13 = weights.FindColumn(1003, 1001);
  // Stops the test here if the column is not found, because the index is cast to size_t for the
  // lookup.
  ASSERT_GE(d13, 0);
  // All 20 D13 rows belong to member kind 1, so each counts 100 x 1.05 = 105, giving 2100. The D10
  // rows belong to member kind 0, whose rate is 0, and stay at 2000.
  EXPECT_EQ(weights.ColumnTotals[static_cast<size_t>(d13)], 20 * 105);
  EXPECT_EQ(weights.ColumnTotals[static_cast<size_t>(weights.FindColumn(1003, 1000))], 20 * 100);

  dlg.m_comboKind->setCurrentIndex(2);  // 圧　接
  // Has to be installed before the button is clicked, since the click opens the dialog through it.
  dlg.m_runModal = AnswerWith<CDlgSetMultipleAll>([](CDlgSetMultipleAll& d) {
    d.m_editValue->setText("3");
    d.m_btnOk->click();
    return d.result();
  });
  dlg.m_btnAll->click();
  EXPECT_EQ(dlg.m_list->item(2, 3)->text(), " 3.0");
  // The batch value reaches member kinds and sizes far beyond the three loaded of each, but only
  // within the chosen rate kind: kinds 0 and 1 keep what they had.
  EXPECT_DOUBLE_EQ(dlg.Working()[Slot(2, 99, 29)], 3.0);
  EXPECT_DOUBLE_EQ(dlg.Working()[Slot(1, 0, 0)], 0.0);
  EXPECT_DOUBLE_EQ(dlg.Working()[Slot(0, 1, 1)], 5.0);

  // Automatic setting only under 定　尺.
  for (int kind : {0, 2}) {
    // Each of the two buttons must give its own message, hence two per pass; clearing the list
    // first keeps the passes apart.
    dlg.m_comboKind->setCurrentIndex(kind);
    ui.messages.clear();
    dlg.m_btnAuto->click();
    dlg.m_btnBySize->click();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "定尺選択時のみ有効です！");
  }

  // One member kind: twelve fields D10..D51.
  dlg.m_comboKind->setCurrentIndex(1);
  // OnEditMemberKind edits the selected row, so the selection has to come first. Field 1 is then
  // size index 1, which lands in Slot(1, 0, 1).
  dlg.m_list->selectRow(0);
  dlg.m_runModal = AnswerWith<CDlgSetRates>([](CDlgSetRates& d) {
    EXPECT_EQ(d.m_edits.size(), 12u);
    d.m_edits[1]->setText("2.5");
    d.m_btnOk->click();
    return d.result();
  });
  dlg.OnEditMemberKind();
  EXPECT_DOUBLE_EQ(dlg.Working()[Slot(1, 0, 1)], 2.5);

  // 中断 drops every edit.
  dlg.m_btnCancel->click();
  EXPECT_EQ(app.LabourRates, before);
}

// With 70 member kinds loaded the table shows them all, but the dialog for one diameter has only
// 60 fields. Index 59 is the last one it can change; index 60 keeps its 0.
TEST(DlgSetMultiple, DiameterOffersTheFirstSixtyMemberKinds) {
  rbprinttest::TestApp();
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  COutputApp app;
  FillLabourMasters(app, 70);
  CDlgSetMultiple dlg(app);
  ASSERT_EQ(dlg.m_list->rowCount(), 70);
  size_t offered = 0;
  dlg.m_runModal = AnswerWith<CDlgSetRates>([&](CDlgSetRates& d) {
    offered = d.m_edits.size();
    for (QLineEdit* e : d.m_edits) e->setText("1.5");
    d.m_btnOk->click();
    return d.result();
  });
  // The argument is a table column, and column 0 is not a size: column 2 is D13, size index 1.
  dlg.OnEditDiameter(2);
  EXPECT_EQ(offered, 60u);
  EXPECT_DOUBLE_EQ(dlg.Working()[Slot(0, 59, 1)], 1.5);
  EXPECT_DOUBLE_EQ(dlg.Working()[Slot(0, 60, 1)], 0.0);
}

// One unreadable field refuses the whole entry: the dialog is not accepted and Rates() still
// returns the values it was opened with.
TEST(DlgSetRates, NotANumberIsRefused) {
  rbprinttest::TestApp();
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  CDlgSetRates dlg("部位別設定", "部位名称", "基礎", {"D10", "D13"}, {1.0, 2.0});
  dlg.m_edits[0]->setText("abc");
  dlg.m_btnOk->click();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(ui.messages.back().caption, "入力エラー");
  EXPECT_EQ(dlg.Rates(), (std::vector<double>{1.0, 2.0}));
}

TEST(AutoDialogs, RegisterOnlyAfterATrial) {
  rbprinttest::TestApp();
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  COutputApp app;
  FillLabourMasters(app);
  const std::vector<double> before = app.LabourRates;

  CDlgSetMultipleAuto whole(app);
  Press(whole, Qt::Key_F12);
  whole.m_btnOk->click();
  EXPECT_NE(whole.result(), QDialog::Accepted);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "試算されていません！");
  EXPECT_EQ(ui.messages[1].text, "試算されていません！");
  // Setting the text from code does not emit editingFinished as typing and leaving the field
  // would, so the handler is called directly.
  whole.m_editLoss->setText("3");
  whole.OnLossChanged();
  whole.m_btnTrial->click();
  // A trial works on the side: neither it nor the refused registration above touches the rates of
  // the application.
  EXPECT_EQ(app.LabourRates, before);
  EXPECT_GE(whole.Rate(), 2.9);
  EXPECT_GE(whole.m_editResult->text().toDouble(), whole.m_editTarget->text().toDouble());
  // The queued answer is used up by the next question, the one 中断 asks. The trial result must
  // outlive the No, or the registration that follows would be refused again.
  ui.QueueAnswer(rbui::Answer::No);
  whole.m_btnCancel->click();  // 中断 answered No: still open with its results
  EXPECT_EQ(ui.messages.back().text, "中断しますか？");
  EXPECT_TRUE(whole.isVisible());
  EXPECT_FALSE(whole.m_editRate->text().isEmpty());
  whole.m_btnOk->click();
  EXPECT_EQ(whole.result(), QDialog::Accepted);

  ui.messages.clear();
  CDlgSetSizeMultipleAuto bySize(app);
  Press(bySize, Qt::Key_F12);
  EXPECT_EQ(ui.messages.back().text, "試算されていません！");
  // The loss fields are indexed by size. Those for D10 and D16 are left as they were, so their
  // rates come out as 0.00.
  bySize.m_editLoss[1]->setText("4");  // D13 only
  bySize.OnTrial();
  EXPECT_EQ(app.LabourRates, before);
  EXPECT_EQ(bySize.m_editRate[0]->text(), "0.00");
  EXPECT_EQ(bySize.m_editRate[2]->text(), "0.00");
  EXPECT_GT(bySize.Rate(1), 3.8);
  bySize.m_btnOk->click();
  EXPECT_EQ(bySize.result(), QDialog::Accepted);

  // The editor takes the per-diameter rates into kind 1 of every member kind.
  CDlgSetMultiple editor(app);
  editor.m_comboKind->setCurrentIndex(1);
  // Kept as the reference: the same rows and the same loss of 4 must give the editor the identical
  // rate.
  const double d13 = bySize.Rate(1);
  editor.m_runModal = AnswerWith<CDlgSetSizeMultipleAuto>([](CDlgSetSizeMultipleAuto& d) {
    d.m_editLoss[1]->setText("4");
    d.OnTrial();
    d.m_btnOk->click();
    return d.result();
  });
  editor.m_btnBySize->click();
  // Member kind 42 is not loaded, yet it receives the rate as well; D10 had no loss entered and
  // stays at 0.
  EXPECT_DOUBLE_EQ(editor.Working()[Slot(1, 42, 1)], d13);
  EXPECT_DOUBLE_EQ(editor.Working()[Slot(1, 42, 0)], 0.0);
}

TEST(DlgSetMatrialName, RenamesTheSeventhGrade) {
  rbprinttest::TestApp();
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  COutputApp app;
  FillLabourMasters(app);
  for (int i = 1; i < 7; ++i)
    app.Materials[static_cast<size_t>(i)] = {1003 + i, "G" + std::to_string(i), 0};
  app.MaterialCount = 7;
  // Moves every row to the grade being renamed, so that the cut list builds its columns from that
  // grade and its name shows in their titles.
  for (CAmountDataRecord& r : app.AmountRows) r.MatrialCode = 1009;  // the seventh grade
  CDlgSetMatrialName dlg(app);
  EXPECT_EQ(dlg.m_editName->text(), "G6");
  dlg.m_editName->clear();
  // An empty name is asked about first. No keeps G6; the second click, with no answer queued, goes
  // through and stores the empty name.
  ui.QueueAnswer(rbui::Answer::No);
  dlg.m_btnOk->click();
  EXPECT_EQ(app.Materials[6].MatrialName, "G6");
  dlg.m_btnOk->click();
  EXPECT_EQ(app.Materials[6].MatrialName, "");
  // Collected only after the rename, because the titles are to show the new, empty name between
  // the brackets.
  CCutList list;
  list.CollectColumns(app);
  EXPECT_EQ(list.Columns[1].Title(), "D13()");

  CDlgOutputMenu menu(app);
  int opened = 0;
  menu.m_openMatrialName = [&] { ++opened; };
  Press(menu, Qt::Key_F1);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(menu.m_btnLabourRates->isEnabled());
}

}  // namespace

// End to end on a project database.
#include "output/tests/outputfixture.h"

namespace {

using namespace outputtest;

// Takes a rate from the editor through the database into a newly loaded application, then checks
// its effect on a weight. With D10 out of use, D13 has size index 0, so an index mixed up between
// the size masters would put the rate on another diameter.
TEST(LabourRatesEndToEnd, SavedThroughTheDialogReadBackAfterARestart) {
  rbprinttest::TestApp();
  COutputFixture f;
  // D10 is not in use: the in-use stock diameters start at D13.
  CDbConnection::Get(f.fx.ControlDb())->Exec("UPDATE [SizeInfo] SET [UsingFlag] = 0 WHERE [Code] = 1000");
  f.AddRows({{kColumn, 1, kD13, 1001, 0, 1234, 5, 10, -1, 0},
             {kBeam, 2, kD16, 1001, 0, 200, 9, 5, -1, 0}});
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  CWeightDistribution plain;
  // Computed before any rate is entered, as the baseline for the difference at the end.
  plain.Compute(app, kWeightStockLabour, 0, 0);

  CDlgSetMultiple dlg(app);
  EXPECT_EQ(dlg.m_list->horizontalHeaderItem(1)->text(), "D13");
  dlg.m_comboKind->setCurrentIndex(1);
  // The index in the part master is also the row in the dialog's table and the member kind index
  // of the rate.
  const int column = app.FindPartIndex(kColumn);
  dlg.m_list->selectRow(column);
  dlg.m_runModal = AnswerWith<CDlgSetRates>([](CDlgSetRates& d) {
    d.m_edits[0]->setText("15");  // the first in-use stock diameter: D13
    d.m_btnOk->click();
    return d.result();
  });
  dlg.OnEditMemberKind();
  dlg.m_btnOk->click();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(app.LabourRate(1, column, 0), 15.0);

  COutputApp restarted;
  ASSERT_TRUE(f.Load(restarted));
  EXPECT_EQ(restarted.LabourRates, app.LabourRates);
  // 10 D13 bars of 6 m become 11.5 -> 12: 12 x 5.97 kg instead of 10 x.
  CWeightDistribution weighted;
  weighted.Compute(restarted, kWeightStockLabour, 0, 0);
  // 12 x 5.97 = 71.64 rounds to 72 and 10 x 5.97 = 59.7 rounds to 60. The beam row has no rate,
  // weighs the same in both totals and cancels out.
  EXPECT_EQ(weighted.TotalWeight - plain.TotalWeight, 72 - 60);
}

TEST(LabourRatesEndToEnd, GradeNameLastsForTheRunOnly) {
  rbprinttest::TestApp();
  COutputFixture f;
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  const std::string stored = app.Materials[6].MatrialName;
  // An empty stored name would make the comparison after the restart say little about the new name
  // being dropped.
  ASSERT_FALSE(stored.empty());
  CDlgSetMatrialName dlg(app);
  dlg.m_editName->setText("高強度Ｘ");
  dlg.m_btnOk->click();
  EXPECT_EQ(app.Materials[6].MatrialName, "高強度Ｘ");
  COutputApp restarted;
  ASSERT_TRUE(f.Load(restarted));
  EXPECT_EQ(restarted.Materials[6].MatrialName, stored);

  // With fewer than seven grades the renamed entry is one no column uses.
  COutputApp few;
  // Only one grade is loaded here, so the dialog writes to an entry beyond MaterialCount, and the
  // column titles must not change.
  FillLabourMasters(few);
  CCutList before;
  before.CollectColumns(few);
  CDlgSetMatrialName rename(few);
  rename.m_editName->setText("新");
  rename.m_btnOk->click();
  CCutList after;
  after.CollectColumns(few);
  // The counts must agree before the loop, which indexes both lists with the same c.
  ASSERT_EQ(after.ColumnCount(), before.ColumnCount());
  for (int c = 0; c < after.ColumnCount(); ++c)
    EXPECT_EQ(after.Columns[static_cast<size_t>(c)].Title(),
              before.Columns[static_cast<size_t>(c)].Title());
}

// A save that breaks off partway must leave the stored rates, the rates in memory and the edits in
// the dialog as they were.
TEST(LabourRatesEndToEnd, FailedSaveKeepsEverything) {
  rbprinttest::TestApp();
  COutputFixture f;
  f.AddLabourRate(1, 0, 0, 4.0);
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  // The trigger refuses only member kind index 2, so rows for other kinds can already have been
  // inserted when it fires. SQLite's ABORT undoes just the failing statement; the earlier ones
  // have to be rolled back by the save itself.
  CDbConnection::Get(f.fx.ProjectDb())
      ->Exec("CREATE TRIGGER [Refuse] BEFORE INSERT ON [AmountMultiValue] "
             "WHEN NEW.[PartIndex] = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::vector<double> before = app.LabourRates;
  CDlgSetMultiple dlg(app);
  dlg.m_runModal = AnswerWith<CDlgSetMultipleAll>([](CDlgSetMultipleAll& d) {
    d.m_editValue->setText("8");
    d.m_btnOk->click();
    return d.result();
  });
  dlg.m_btnAll->click();
  dlg.m_btnOk->click();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(f.ui.messages.back().caption, "エラー");
  EXPECT_EQ(app.LabourRates, before);
  EXPECT_DOUBLE_EQ(dlg.Working()[Slot(0, 5, 5)], 8.0);  // the edits are still there
  COutputApp restarted;
  ASSERT_TRUE(f.Load(restarted));
  // The rate stored beforehand is still there after a reload, so the failed save neither removed
  // nor replaced it.
  EXPECT_DOUBLE_EQ(restarted.LabourRate(1, 0, 0), 4.0);
}

}  // namespace
