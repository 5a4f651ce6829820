// The list prints of the fabrication output screen: the summary list (sorted take-off) and the
// tag list (merged take-off) printed to PDF with a fixed date, read back with pdftotext and
// pdfinfo, and recorded at 254 dpi (one device unit per 0.1 mm) to check the frame lines.
// Edge cases shown: an empty selection says so before anything is asked; the tag list prints
// the listed rows.
#include "output/ui/fablistprint.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>

#include "common/platform/text.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "common/ui/settinglistctrl.h"
#include "output/tests/outputfixture.h"
#include "output/ui/dlgfaboutput.h"

namespace {

using namespace outputtest;

// Without blanks, so full-width and doubled blanks do not matter to the search.
std::string Squeeze(std::string text) {
  for (size_t pos; (pos = text.find("\u3000")) != std::string::npos;) text.erase(pos, 3);
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
             text.end());
  return text;
}

class FabListPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbprinttest::TestApp();
    std::vector<CRowSpec> rows;
    for (int i = 0; i < 20; ++i) rows.push_back({kColumn, 1, i < 12 ? kD13 : kD16, 21, 0, 1234, 4, 10, -1, 0});
    rows.push_back({kBeam, 1, kD13, 21, 0, 5, 4, 1, -1, 0});
    f.AddRows(rows);
    ASSERT_TRUE(f.Load(app));
  }
  std::string Pdf() const { return chooser.m_files.empty() ? "" : chooser.m_files.back(); }
  static rbtime::LocalDateTime May1st2019() { return {2019, 5, 1, 10, 0, 0}; }

  COutputFixture f;
  COutputApp app;
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser installedChooser{chooser};
};

TEST_F(FabListPrintTest, SummaryListToPdf) {
  CDlgFabOutput dlg(app);
  dlg.m_now = May1st2019;
  dlg.m_comboKind->setCurrentIndex(3);  // 柱
  dlg.m_comboFloor->setCurrentIndex(1);
  ASSERT_EQ(dlg.m_list->GetItemCount(), 20);
  f.ui.messages.clear();
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_F11);
  ASSERT_EQ(dlg.m_lastListOutcome, EPrintOutcome::Printed);
  EXPECT_EQ(f.ui.messages.back().text, "印刷が終了しました。\nFILE : [ " + Pdf() + " ]");
  EXPECT_EQ(rbprinttest::PdfPageCount(Pdf()), 2) << "18 rows, then 2 rows and the total";
  const auto size = rbprinttest::PdfFirstPageSize(Pdf());
  EXPECT_NEAR(size.width, 595, 2);
  EXPECT_NEAR(size.height, 842, 2);
  const std::string text = Squeeze(rbprinttest::PdfText(Pdf()));
  for (const char* expected : {"加工集計一覧", "令和1年5月1日", "合計重量", "No.000019", "24,680",
                               "柱-(1F)", "5.50", "SD345", "D16"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(FabListPrintTest, SummaryFrameAndRowsRecorded) {
  CSummaryListPrintJob job(app, SelectTagRows(app, TagSelectionOf(3, 1)), "得意", May1st2019());
  rbprinttest::CRecordingPrintDocument document(job.m_page, 254);
  ASSERT_EQ(job.PrintDocument(document), EPrintOutcome::Printed);
  ASSERT_EQ(document.pages.size(), 2u);
  // The vertical column lines from Y 350 to 2630, 10 mm (100 units) from the origin.
  std::set<int> columns;
  for (const auto& l : document.pages[0].lines)
    if (std::lround(l.line.x1()) == std::lround(l.line.x2()) && std::lround(l.line.y1()) == 450 &&
        std::lround(l.line.y2()) == 2730)
      columns.insert(static_cast<int>(std::lround(l.line.x1())) - 100);
  EXPECT_EQ(columns, (std::set<int>{0, 250, 700, 820, 1000, 1180, 1360, 1500, 1650, 1800}));
  const auto texts = document.pages[1].Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "No.000019"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "合計重量"), texts.end());
}

TEST_F(FabListPrintTest, SummaryRowStockTexts) {
  std::vector<int> rows = SelectTagRows(app, TagSelectionOf(3, 1));
  rows.resize(2);
  CAmountDataRecord& withB = app.AmountRows[static_cast<size_t>(rows[1])];
  withB.StandardLengthCodeB = 17;  // 12,000 mm
  withB.StandardPieceB = 4;
  withB.RealWeight = 12345;
  CSummaryListPrintJob job(app, rows, "", May1st2019());
  rbprinttest::CRecordingPrintDocument document(job.m_page, 254);
  ASSERT_EQ(job.PrintDocument(document), EPrintOutcome::Printed);
  // Text tops of the row lines: T + 10, T + 45, T + 80 with T = 470 + 120 x line, below the
  // origin at (100, 100); the recorded position is the baseline, so compare the order only.
  auto at = [&](const std::string& text, int x) {
    std::vector<double> ys;
    for (const auto& t : document.pages[0].texts)
      if (t.text == text && std::lround(t.pos.x()) == x) ys.push_back(t.pos.y());
    return ys;
  };
  EXPECT_EQ(at(" 5.50", 1290).size(), 2u) << "stock A of both rows";
  EXPECT_EQ(at("  / 10", 1290).size(), 2u);
  const std::vector<double> b = at("12.00", 1290);
  ASSERT_EQ(b.size(), 1u) << "stock B on the third line of the second row only";
  EXPECT_GT(b[0], at("  / 10", 1290)[1]);
  EXPECT_LT(b[0], 100 + 470 + 240);
  const auto texts = document.pages[0].Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "12,345"), texts.end());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "4"), 0) << "the bars of stock B are not printed";
}

TEST_F(FabListPrintTest, TagListFrameWithAndWithoutStockColumns) {
  const std::vector<int> rows = SelectTagRows(app, TagSelectionOf(3, 1));
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CTagListPrintJob job(app, rows, mode, "", "現場", May1st2019());
    rbprinttest::CRecordingPrintDocument document(job.m_page, 254);
    ASSERT_EQ(job.PrintDocument(document), EPrintOutcome::Printed);
    ASSERT_EQ(static_cast<int>(document.pages.size()), job.Plan().Pages);
    // Inner vertical lines of the table, Y 200..2575 below the origin at (100, 150).
    int inner = 0;
    for (const auto& l : document.pages[0].lines)
      if (std::lround(l.line.x1()) == std::lround(l.line.x2()) && std::lround(l.line.y1()) == 350 &&
          std::lround(l.line.y2()) == 2725 && l.line.x1() > 101 && l.line.x1() < 1949)
        ++inner;
    EXPECT_EQ(inner, mode ? 8 : 5);
    const auto& page = document.pages[0];
    const char* remarks = mode ? "備      考" : "備        考";
    const int remarksX = mode ? 1600 : 1350;
    bool found = false;
    for (const auto& t : page.texts)
      if (t.text == remarks && std::lround(t.pos.x()) == 100 + remarksX) found = true;
    EXPECT_TRUE(found) << remarks;
    const auto texts = page.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "得 意 先："), texts.end());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "定"), mode ? 1 : 0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ｎｏ．              1"), texts.end());
  }
}

TEST_F(FabListPrintTest, TagListPageNumberAndBuildingName) {
  app.Information.BuildName = "建設会社";
  FillFabPrintTables(app);
  std::vector<int> rows;
  for (int i = 0; i < 3; ++i)
    for (int r : SelectTagRows(app, TagSelectionOf(3, 1))) rows.push_back(r);
  CTagListPrintJob job(app, rows, 0, "", "", May1st2019());
  ASSERT_GE(job.Plan().Pages, 3);
  rbprinttest::CRecordingPrintDocument document(job.m_page, 254);
  ASSERT_EQ(job.PrintDocument(document), EPrintOutcome::Printed);
  const auto texts = document.pages[2].Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Ｎｏ．              3"), texts.end());
  // The building name right-justified in 50 places (a full-width character takes two) under the
  // table (Y 2577).
  const std::string building = std::string(50 - 8, ' ') + "建設会社";
  bool found = false;
  for (const auto& t : document.pages[2].texts)
    if (t.text.find("建設会社") != std::string::npos && t.pos.y() > 150 + 2577 &&
        t.pos.y() < 150 + 2577 + 60)
      found = true;
  EXPECT_TRUE(found);
  EXPECT_NE(std::find(texts.begin(), texts.end(), building), texts.end());
}

TEST_F(FabListPrintTest, TagListInTheMergedModeToPdf) {
  app.AmountMode.SortMode = 1;
  // The merged take-off: every row member kind 1001, floor 0.
  for (CAmountDataRecord& r : app.AmountRows) {
    r.PartCode = kFooting;
    r.FloorIndex = 0;
  }
  CDlgFabOutput dlg(app);
  dlg.m_now = May1st2019;
  int modeDialogs = 0;
  bool cancel = true;
  dlg.SetModalRunner([&](QDialog& d) {
    ++modeDialogs;
    if (cancel) return int(QDialog::Rejected);
    static_cast<CDlgListPrintMode&>(d).m_radioMode[1]->setChecked(true);
    return int(QDialog::Accepted);
  });
  dlg.OnPrintList();
  EXPECT_EQ(modeDialogs, 1);
  EXPECT_TRUE(chooser.m_files.empty()) << "中断 prints nothing";

  cancel = false;
  dlg.OnPrintList();
  ASSERT_EQ(dlg.m_lastListOutcome, EPrintOutcome::Printed);
  const std::string text = Squeeze(rbprinttest::PdfText(Pdf()));
  for (const char* expected : {"加工集計表", "<SD345D13>重量小計", "<SD345D16>", "<総重量合計>",
                               "定尺重量", "2019年5月1日", "021"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  CTagListPrintJob job(app, dlg.ListedRows(), 1, "", "", May1st2019());
  EXPECT_EQ(rbprinttest::PdfPageCount(Pdf()), job.Plan().Pages);
}

// A kind and floor without rows, the take-off holding rows elsewhere: told at once with the kind
// and the floor chosen, before a printer or a file is asked.
TEST_F(FabListPrintTest, AnEmptySelectionSaysSoBeforeAnythingIsAsked) {
  CDlgFabOutput dlg(app);
  dlg.m_comboKind->setCurrentIndex(0);
  dlg.m_comboFloor->setCurrentIndex(7);
  ASSERT_EQ(dlg.m_list->GetItemCount(), 0);
  f.ui.messages.clear();
  dlg.OnPrintList();
  EXPECT_EQ(dlg.m_lastListOutcome, EPrintOutcome::Empty);
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text,
            "印刷するページがありません。\n" +
                rbtext::Format(kMsgListSelectionEmpty,
                               dlg.m_comboKind->currentText().toStdString().c_str(),
                               dlg.m_comboFloor->currentText().toStdString().c_str()));
  EXPECT_NE(f.ui.messages[0].text.find("「07:"), std::string::npos) << "the floor as chosen";
  EXPECT_EQ(chooser.m_nCalls, 0) << "no printer asked";
  EXPECT_EQ(chooser.m_nFileCalls, 0) << "no file asked";
}

}  // namespace
