// The section totals' list dialog on the offscreen platform: the timer-driven run over members in
// memory, and the print to PDF (51 rows on two portrait pages, the second with one row, on the
// paper chosen).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include <map>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/ui/tests/qtapp.h"
#include "tools/lengthtotals/ui/dlgsectiontotals.h"
#include "tools/lengthtotals/ui/tests/totalswindow.h"

namespace rbtotals {
namespace {

class CSlabSource : public IMemberSource {
 public:
  std::int32_t last = 0;
  std::int32_t LastNumber() override { return last; }
  bool AddMember(std::int32_t n, CSectionTotals& totals) override {
    CStructSlabRecord slab;
    slab.Mark = "S" + std::to_string(n % 3);
    slab.Floor = 1;
    slab.Multiple = 1;
    slab.ShortLength = 1000;
    slab.LongLength = 2000;
    totals.AddSlab(slab);
    return true;
  }
};

class DlgSectionTotalsTest : public ::testing::Test {
 protected:
  rbuitest::CAppReady ready;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
};

TEST_F(DlgSectionTotalsTest, TimerRunTotalsEveryMember) {
  auto source = std::make_unique<CSlabSource>();
  source->last = 300;
  CInformationRecord info;
  info.ConstructionName = "現場";
  CDlgSectionTotals d(ETotalsMode::Slab, {{"S0", -1}, {"S1", -1}, {"S2", -1}}, std::move(source),
                      info);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("断面別（延べ面積・延べ長）一覧 [現場]"));
  d.OnStart();
  EXPECT_TRUE(d.Pacer().IsRunning());
  d.OnStart();  // ignored while running
  EXPECT_EQ(ui.messages.size(), 1u);
  for (int waited = 0; d.Pacer().IsRunning() && waited < 20000; waited += 10) QTest::qWait(10);
  EXPECT_FALSE(d.Pacer().IsRunning());
  EXPECT_EQ(d.m_progress->value(), 0);
  EXPECT_EQ(d.m_total->text(), QStringLiteral("   600.000"));
  EXPECT_EQ(d.m_totals.CellText(0, 5), "100");
  EXPECT_EQ(d.m_totals.CellText(1, 6), "   200.000");
  EXPECT_GE(ui.beeps, 1);
}

// Answers the stop question after letting the window's events run while it is open.
class CEventsDuringQuestion : public rbui::CRecordingUi {
 public:
  CDlgSectionTotals* dialog = nullptr;
  std::string totalBefore, totalAfter;
  rbui::Answer MessageBox(const std::string& text, const std::string& caption,
                          rbui::Buttons buttons, rbui::Icon icon) override {
    if (dialog && text == "中断しますか？") {
      totalBefore = dialog->m_total->text().toStdString();
      QTest::qWait(30);
      totalAfter = dialog->m_total->text().toStdString();
    }
    return CRecordingUi::MessageBox(text, caption, buttons, icon);
  }
};

TEST_F(DlgSectionTotalsTest, StopAndEscapeAskWithTheStepsHeld) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "中断");
    CEventsDuringQuestion asking;
    rbui::CScopedUi scoped(asking);
    auto source = std::make_unique<CSlabSource>();
    source->last = 100000;
    CDlgSectionTotals d(ETotalsMode::Slab, {{"S0", -1}, {"S1", -1}, {"S2", -1}},
                        std::move(source), CInformationRecord{});
    asking.dialog = &d;
    d.show();
    asking.QueueAnswer(rbui::Answer::Yes);  // 集計しますか？
    d.OnStart();
    QTest::qWait(20);
    auto stop = [&] {
      if (escape)
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        d.m_close->click();
    };
    asking.QueueAnswer(rbui::Answer::No);
    stop();
    EXPECT_EQ(asking.totalAfter, asking.totalBefore) << "no member totalled while asking";
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Pacer().IsRunning());
    EXPECT_FALSE(d.Pacer().IsHeld());
    asking.QueueAnswer(rbui::Answer::Yes);
    stop();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Pacer().IsRunning());
    EXPECT_EQ(asking.messages.back().text, "中断しますか？");
  }
}

// The window never idles between steps: run to its end over a small project it takes a few
// times the engine's time at most (a window that waited between steps took five times and more).
TEST_F(DlgSectionTotalsTest, TheWindowRunsAtTheEnginesSpeed) {
  CProjectFixture fx;
  const auto sections = totalstest::GirderSections(20);
  totalstest::WriteGirderRuns(fx.ProjectFolder(), fx.ProjectDb(), 4000, 20);
  const auto t = totalstest::TimeWindowAgainstEngine(fx.ProjectFolder(), sections, ui, 3);
  EXPECT_TRUE(t.sameTotals);
  EXPECT_LT(t.windowSeconds, 3 * t.engineSeconds)
      << "window " << t.windowSeconds << " s, engine " << t.engineSeconds << " s";
}

TEST_F(DlgSectionTotalsTest, PrintsFiftyRowsAPageOnTheChosenPaper) {
  std::vector<CTotalsSection> sections;
  for (int i = 0; i < 51; ++i) sections.push_back({"W" + std::to_string(i + 1), -1, 150, 1});
  CTempFolder out;
  struct Case {
    QPageSize::PageSizeId paper;
    double width, height;
  } cases[] = {{QPageSize::A4, 595.3, 841.9}, {QPageSize::B5, 498.9, 708.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.paper));
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_userSettings = [&](QPrinter& printer) {
      printer.setPageSize(QPageSize(c.paper));
      printer.setPageOrientation(QPageLayout::Landscape);
    };
    rbprint::CScopedPrinterChooser scoped(chooser);
    CInformationRecord info;
    info.ConstructionName = "試験";
    info.ConstructionNameSub = "現場";
    CDlgSectionTotals d(ETotalsMode::Wall, sections, std::make_unique<CSlabSource>(), info);
    d.OnPrint();
    ASSERT_EQ(chooser.m_files.size(), 1u);
    const std::string pdf = chooser.m_files[0];
    EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 2);
    const rbprinttest::PdfPageSize size = rbprinttest::PdfFirstPageSize(pdf);
    EXPECT_NEAR(size.width, c.width, 1.5);
    EXPECT_NEAR(size.height, c.height, 1.5);
    EXPECT_EQ(rbprinttest::PdfInfoField(pdf, "Title"), "登録一覧出力(壁)");
    const std::string first = rbprinttest::PdfText(pdf, 1, 1);
    EXPECT_NE(first.find("試験現場"), std::string::npos);
    // The fixed layout (180 x 260 mm) fits A4; on B5 its lower rows and the page number fall
    // outside the sheet, as on the printer, while the paper stays as chosen.
    const bool a4 = c.paper == QPageSize::A4;
    if (a4) {
      EXPECT_NE(first.find("00050"), std::string::npos);
    }
    const std::string second = rbprinttest::PdfText(pdf, 2, 2);
    if (a4) {
      EXPECT_NE(second.find("Page : 02"), std::string::npos);
    }
    EXPECT_NE(second.find("00051"), std::string::npos);
    EXPECT_EQ(second.find("00050"), std::string::npos);
    if (::testing::Test::HasFailure()) std::printf("%s\n", second.c_str());
    EXPECT_EQ(ui.messages.back().text, "印刷が終了しました。\nFILE : [ " + pdf + " ]");
    std::filesystem::remove(pdf);
  }
}

}  // namespace
}  // namespace rbtotals
