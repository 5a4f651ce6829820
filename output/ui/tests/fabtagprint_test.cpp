// The fabrication tag run: the three forms recorded at 254 dpi (one device unit per 0.1 mm) with
// their slots, frames, texts, inks and documents, the single sheet printed to PDF from the
// screen's F6 and F7, and the run's notices.
// Edge cases shown: a run without tags prints nothing and says so (no empty document, no
// "印刷が終了しました。"); a failed document is told as a failure.
#include "output/ui/fabtagprint.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "output/fabtagvalues.h"
#include "output/tests/outputfixture.h"
#include "output/ui/dlgfaboutput.h"
#include "output/ui/dlgtagconfirm.h"

namespace {

using namespace outputtest;
using rbprinttest::CRecordedPage;
using rbprinttest::CRecordedText;
using rbprinttest::CRecordingDocumentFactory;

constexpr int kNoShape = 9999;       // no shape has this code

// The top of a recorded text: its baseline less the ascent of its font on the device.
double TopOf(const CRecordedText& t, QPaintDevice* device) {
  QFont font(t.family);
  font.setPixelSize(t.pixelSize);
  return t.pos.y() - QFontMetrics(font, device).ascent();
}

// The texts drawn as `text`, by their first piece: pieces the painter split (a change of script)
// are joined as CRecordedPage::Texts joins them.
std::vector<const CRecordedText*> Find(const CRecordedPage& page, const std::string& text) {
  std::vector<const CRecordedText*> found;
  const CRecordedText* start = nullptr;
  const CRecordedText* previous = nullptr;
  std::string joined;
  auto flush = [&] {
    if (start && joined == text) found.push_back(start);
  };
  for (const CRecordedText& t : page.texts) {
    const bool continues = previous && std::abs(previous->pos.y() - t.pos.y()) < 0.5 &&
                           std::abs(previous->pos.x() + previous->width - t.pos.x()) < 1.0;
    if (continues) {
      joined += t.text;
    } else {
      flush();
      start = &t;
      joined = t.text;
    }
    previous = &t;
  }
  flush();
  return found;
}

struct CExpectedText {
  const char* text;
  int x, top, pixels;
};

// Each text drawn once or more, one of them with its left edge at x, its top at `top` (within a
// unit) and its font `pixels` high.
void ExpectTexts(rbprinttest::CRecordingPrintDocument& doc, const CRecordedPage& page,
                 const std::vector<CExpectedText>& table) {
  for (const auto& e : table) {
    SCOPED_TRACE(e.text);
    const auto found = Find(page, e.text);
    const auto at = std::find_if(found.begin(), found.end(), [&](const CRecordedText* t) {
      return std::lround(t->pos.x()) == e.x && std::abs(TopOf(*t, &doc) - e.top) <= 1;
    });
    ASSERT_NE(at, found.end()) << (found.empty() ? "not drawn" : "not at its place");
    EXPECT_EQ((*at)->pixelSize, e.pixels);
  }
}

class FabTagPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbprinttest::TestApp();
    // 10 records on 柱 1F, the fourth with a second stock length: 11 tags.
    std::vector<CRowSpec> rows;
    for (int i = 0; i < 10; ++i)
      rows.push_back({kColumn, 1, kD13, i == 5 ? kNoShape : 0, 0, 100, kStock5500, 4,
                      i == 3 ? kStock12000 : -1, i == 3 ? 1 : 0, 300 + i, 200, 0, 12});
    f.AddRows(rows);
    ASSERT_TRUE(f.Load(app));
    FillFabPrintTables(app);
    ASSERT_GT(app.Shapes.m_nShapeCount, 0);
    shapeCode = app.Shapes.m_ShapeCodes[0].CustomCode;
    Arrange(app);
    context.ChargeName = "山田";
    context.CustomerName = "東邦建設";
    context.ConstructionFullName = "中央区集合住宅第二期";
    context.Setting = {112, 50, 100, 0};
    colors[1] = 1;               // D13: red
    colors[kTagColorName] = 2;   // the site name: blue
  }

  // Records in the order they were added (cut lengths 1000, 1001, ...), so record i has serial
  // i + 1; they take the catalogue's first shape, the sixth none.
  void Arrange(COutputApp& target) const {
    std::stable_sort(target.AmountRows.begin(), target.AmountRows.end(),
                     [](const CAmountDataRecord& a, const CAmountDataRecord& b) {
                       return a.TotalLength < b.TotalLength;
                     });
    for (CAmountDataRecord& r : target.AmountRows)
      if (r.TypeCode == 0) r.TypeCode = shapeCode;
  }
  CTagRunPlan Plan(ETagForm form, CTagRange range = {}) const {
    return PlanTagRun(app, true, {}, range, form);
  }

  COutputFixture f;
  COutputApp app;
  CTagContext context;
  CTagColorSet colors{};
  int shapeCode = 0;
};

TEST_F(FabTagPrintTest, PagesByForm) {
  const double mm = 1.0;
  struct Case {
    ETagForm form;
    double width, height;  // mm; 0: the paper as chosen
    bool chosenOrientation;
  };
  const Case cases[] = {
      {kTagFormSingleSheet, 210 * mm, 297 * mm, false},
      {kTagFormContinuousB, 340 * mm, 160 * mm, false},  // 3 x 110 + 2 x 5.0, 3 x 50 + 2 x 5.0
      {kTagFormContinuousA, 0, 0, true},
  };
  CTagPrintSetting setting{111, 50, 50, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const CPrintPage page = TagPrintPage(c.form, setting);
    EXPECT_EQ(page.m_bChosenOrientation, c.chosenOrientation);
    if (c.width == 0) {
      EXPECT_EQ(page.m_paper, EPrintPaper::Chosen);
      continue;
    }
    EXPECT_EQ(page.m_orientation, QPageLayout::Portrait);
    const QSizeF size = PrintPageSize(page).size(QPageSize::Millimeter);
    EXPECT_NEAR(size.width(), c.width, 0.5);
    EXPECT_NEAR(size.height(), c.height, 0.5);
  }
}

// The single sheet, Type 112 (frame lines, captions), margins 10.0 mm left and 5.0 mm top.
TEST_F(FabTagPrintTest, SingleSheetSlotsFramesAndTexts) {
  CFabTagPrintJob job(app, Plan(kTagFormSingleSheet), context, colors);
  CRecordingDocumentFactory factory(job.m_page, 254);
  ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
  ASSERT_EQ(factory.documents.size(), 1u);
  auto& doc = *factory.documents[0];
  EXPECT_EQ(doc.Name(), "加工絵符出力");
  ASSERT_EQ(doc.pages.size(), 2u) << "11 tags, 8 a page";

  // Texts of the second slot (origin 100, 50 + 350) at their places: h as it stands, v and the
  // sizes by 7/9, truncated.
  const CRecordedPage& first = doc.pages[0];
  ExpectTexts(doc, first,
              {{"切寸法", 105, 400 + 19, 30},     {"絵符No.", 825, 400 + 241, 30},
               {"部位名称", 1480, 400 + 7, 30},   {"    2", 940, 400 + 241, 30},
               {"山田", 185, 400 + 241, 30},      {"D13", 870, 400 + 35, 93},
               {"東邦建設", 205, 400 + 132, 38},  {"  1001", 245, 400 + 3, 54},
               {"    12", 530, 400 + 3, 54},      {"  5500/ 0", 230, 400 + 73, 38},
               {"中央区集合住宅第二期", 205, 400 + 186, 38},
               {"1F", 1150, 400 + 7, 30},         {"柱", 1630, 400 + 7, 30}});
  // Eight frames a page: the outer rectangle 185.0 x 27.2 mm at a 35.0 mm pitch, 0.2 mm lines.
  auto hasLine = [](const CRecordedPage& page, QLineF line) {
    return std::any_of(page.lines.begin(), page.lines.end(), [&](const auto& l) {
      return l.line == line && l.penWidth == 2 && l.colour == QColor(0, 255, 0);
    });
  };
  for (int slot = 0; slot < 8; ++slot) {
    const double top = 50 + 350 * slot;
    EXPECT_TRUE(hasLine(first, QLineF(100, top, 1950, top))) << slot;
    EXPECT_TRUE(hasLine(first, QLineF(1950, top, 1950, top + 272))) << slot;
    // Also on the last page, where only 3 tags print.
    EXPECT_TRUE(hasLine(doc.pages[1], QLineF(1950, top + 272, 100, top + 272))) << slot;
  }
  EXPECT_EQ(Find(first, "切寸法").size(), 8u);
  EXPECT_EQ(Find(doc.pages[1], "切寸法").size(), 8u) << "the empty slots keep their frames";
  EXPECT_EQ(Find(doc.pages[1], "絵符No.").size(), 8u);
  // Serial 4 is the two-stock record: two tags, the second with stock B and its bars.
  EXPECT_EQ(Find(first, "    4").size(), 2u);
  EXPECT_EQ(Find(first, " 12000/ 0").size(), 1u);
  EXPECT_EQ(Find(doc.pages[1], "   10").size(), 1u);
}

TEST_F(FabTagPrintTest, InksColourAndMonochrome) {
  struct Case {
    const char* name;
    int printColor, sizeEntry;
    QColor diameter, site;
  };
  const Case cases[] = {
      {"colour", 0, 1, QColor(255, 0, 0), QColor(0, 0, 255)},
      {"monochrome", 1, 1, Qt::black, Qt::black},
      {"stored colour 12", 0, 12, Qt::black, QColor(0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context.Setting.PrintColor = c.printColor;
    colors[1] = c.sizeEntry;
    CFabTagPrintJob job(app, Plan(kTagFormSingleSheet, {1, 1}), context, colors);
    CRecordingDocumentFactory factory(job.m_page, 254);
    ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
    const CRecordedPage& page = factory.documents[0]->pages[0];
    ASSERT_EQ(Find(page, "D13").size(), 1u);
    EXPECT_EQ(Find(page, "D13")[0]->colour, c.diameter);
    EXPECT_EQ(Find(page, "中央区集合住宅第二期")[0]->colour, c.site);
    EXPECT_EQ(Find(page, "切寸法")[0]->colour, c.printColor ? QColor(Qt::black) : QColor(0, 255, 0));
    EXPECT_EQ(Find(page, "  1000")[0]->colour, QColor(Qt::black));
  }
}

// A shape in the catalogue is drawn in the tag's box; a code not in the catalogue leaves the box
// empty on the sheet and draws nothing on form B.
TEST_F(FabTagPrintTest, ShapeFigureInItsBox) {
  auto linesInBox = [](const CRecordedPage& page, QRectF box) {
    return std::count_if(page.lines.begin(), page.lines.end(), [&](const auto& l) {
      return l.colour == QColor(Qt::black) && box.contains(l.line.p1()) && box.contains(l.line.p2());
    });
  };
  CFabTagPrintJob job(app, Plan(kTagFormSingleSheet), context, colors);
  CRecordingDocumentFactory factory(job.m_page, 254);
  ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
  const CRecordedPage& page = factory.documents[0]->pages[0];
  // The box of slot s: from (100 + 1150, 50 + 350 s + 50) for 500 x 213 units.
  auto box = [](int slot) { return QRectF(1248, 50 + 350 * slot + 48, 504, 217); };
  EXPECT_GT(linesInBox(page, box(0)), 0);
  EXPECT_EQ(linesInBox(page, box(6)), 0) << "serial 6 (the 7th tag) has no shape in the catalogue";
  // Its segment lengths are the shape's labels.
  EXPECT_TRUE(std::any_of(page.texts.begin(), page.texts.end(),
                          [](const CRecordedText& t) { return t.text.find("300") != std::string::npos; }));
}

// 7 one-stock records: form A gives three documents of 3, 3 and 1 tags; form B one.
TEST_F(FabTagPrintTest, ContinuousFormsPrintOneDocumentAPage) {
  for (int i : {3}) app.AmountRows[static_cast<size_t>(i)].StandardLengthCodeB = -1;
  const CTagRange seven{1, 7};
  {
    CFabTagPrintJob job(app, Plan(kTagFormContinuousA, seven), context, colors);
    CRecordingDocumentFactory factory(job.m_page, 254);
    ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
    ASSERT_EQ(factory.documents.size(), 3u);
    const char* names[] = {"加工絵符出力[Page 001 :No.001 - ]", "加工絵符出力[Page 002 :No.004 - ]",
                           "加工絵符出力[Page 003 :No.007 - ]"};
    for (size_t d = 0; d < 3; ++d) {
      EXPECT_EQ(factory.documents[d]->Name(), names[d]);
      EXPECT_EQ(factory.documents[d]->pages.size(), 1u);
      EXPECT_TRUE(factory.documents[d]->Finished());
    }
    // Device-unit positions: the serial of the second slot (top 390) at (750, 390 + 205), in
    // the 5.0 mm font; no frame, no captions.
    const auto& doc = *factory.documents[1];
    const auto serial = Find(doc.pages[0], "   5");
    ASSERT_EQ(serial.size(), 1u);
    EXPECT_EQ(std::lround(serial[0]->pos.x()), 750);
    EXPECT_NEAR(TopOf(*serial[0], factory.documents[1].get()), 595, 1);
    EXPECT_EQ(serial[0]->pixelSize, 50);
    EXPECT_TRUE(Find(doc.pages[0], "切寸法").empty());
    // The first slot (top 30) of the first page: serial 1.
    ExpectTexts(*factory.documents[0], factory.documents[0]->pages[0],
                {{"東邦建設", 170, 145, 50},  {"D13", 570, 55, 110},     {"1F", 820, 15, 50},
                 {"柱", 1190, 15, 50},        {"中央区集合住宅第二期", 170, 190, 50},
                 {"1000", 170, 25, 60},       {"12", 380, 25, 60},       {"   1", 750, 235, 50},
                 {"  5500/ 0", 140, 100, 50}, {"     4", 385, 100, 50},  {"山田", 160, 240, 30},
                 {"2000/00/00-00", 510, 240, 30}});
    const auto size = Find(doc.pages[0], "D13");
    ASSERT_EQ(size.size(), 3u);
    EXPECT_EQ(size[0]->colour, QColor(255, 0, 0));
    EXPECT_EQ(size[0]->pixelSize, 110);
  }
  {
    context.Setting.Type = 111;
    CFabTagPrintJob job(app, Plan(kTagFormContinuousB, seven), context, colors);
    CRecordingDocumentFactory factory(job.m_page, 254);
    ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
    ASSERT_EQ(factory.documents.size(), 1u);
    EXPECT_EQ(factory.documents[0]->Name(), "加工絵符出力[Page 001 :No.001 - ]");
    const CRecordedPage& page = factory.documents[0]->pages[0];
    // Slot 4 (second column, second row) at (100 + 1100, 50 + 500): its frame and serial.
    EXPECT_TRUE(std::any_of(page.lines.begin(), page.lines.end(), [](const auto& l) {
      return l.line == QLineF(1200, 550, 2300, 550) && l.penWidth == 2;
    }));
    const auto serial = Find(page, "No.    5");
    ASSERT_EQ(serial.size(), 1u);
    EXPECT_EQ(std::lround(serial[0]->pos.x()), 1300);
    EXPECT_NEAR(TopOf(*serial[0], factory.documents[0].get()), 630, 1);
    EXPECT_EQ(Find(page, "テスト").size(), 7u);
    // The first slot at (100, 50): serial 1.
    ExpectTexts(*factory.documents[0], page,
                {{"中央区集合住宅第二期", 200, 50, 35}, {"1F", 200, 90, 35},
                 {"柱", 550, 90, 35},                   {"No.    1", 200, 130, 35},
                 {"D13", 950, 150, 100},                {"  1000mm", 850, 250, 65},
                 {"    12 本", 850, 315, 65},           {"(定尺   5500mm /  4 本)", 650, 375, 40},
                 {" 0 -  0", 200, 370, 60},             {"テスト", 200, 150, 38}});
  }
}

// ---- the run from the screen ----

class FabTagRunTest : public FabTagPrintTest {
 protected:
  void SetUp() override {
    FabTagPrintTest::SetUp();
    chooser.m_userSettings = [](QPrinter& printer) { printer.setResolution(254); };
  }
  // Answers the confirmation: all or a range, stock items on or off.
  void Answer(CDlgFabOutput& dlg, bool accept, const char* from = nullptr, const char* to = nullptr,
              bool stock = true) {
    dlg.SetModalRunner([=, this](QDialog& d) {
      auto& confirm = static_cast<CDlgTagOutputConfirm&>(d);
      confirmations.push_back(confirm.m_editCount->text().toStdString());
      if (!accept) return int(QDialog::Rejected);
      if (from) {
        confirm.m_radioRange->setChecked(true);
        confirm.m_editFrom->setText(from);
        confirm.m_editTo->setText(to ? to : "");
      }
      (stock ? confirm.m_radioStock : confirm.m_radioNoStock)->setChecked(true);
      confirm.m_btnOK->click();
      return confirm.result();
    });
  }
  std::string Pdf() const { return chooser.m_files.empty() ? "" : chooser.m_files.back(); }

  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser installedChooser{chooser};
  std::vector<std::string> confirmations;
};

TEST_F(FabTagRunTest, SingleSheetToPdfFromF6) {
  CDlgFabOutput dlg(app);
  dlg.PrintSetting = {112, 50, 100, 0};
  Answer(dlg, true);
  f.ui.messages.clear();
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_F6);
  ASSERT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Printed);
  EXPECT_EQ(confirmations, (std::vector<std::string>{"   10"})) << "the two-stock record once";
  ASSERT_FALSE(f.ui.messages.empty());
  ASSERT_EQ(chooser.m_files.size(), 1u);
  EXPECT_EQ(f.ui.messages.back().text, "印刷が終了しました。\nFILE : [ " + Pdf() + " ]");
  EXPECT_EQ(rbprinttest::PdfPageCount(Pdf()), 2);
  EXPECT_EQ(rbprinttest::PdfInfoField(Pdf(), "Title"), "加工絵符出力");
  const auto size = rbprinttest::PdfFirstPageSize(Pdf());
  EXPECT_NEAR(size.width, 595, 2);
  EXPECT_NEAR(size.height, 842, 2);
  const std::string text = rbprinttest::PdfText(Pdf(), 1, 1);
  for (const char* expected : {"切寸法", "絵符No.", "D13", "1000", "1006", "5500/ 0"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(FabTagRunTest, RangeAndSelectionFromF7) {
  f.AddRows({{kBeam, 2, kD16, 0, 0, 100, kStock5500, 4, -1, 0, 0, 0, 0, 3}});
  COutputApp withBeam;
  ASSERT_TRUE(f.Load(withBeam));
  Arrange(withBeam);
  CDlgFabOutput dlg(withBeam);
  dlg.PrintSetting = {12, 0, 0, 0};
  dlg.m_comboKind->setCurrentIndex(3);  // 柱
  dlg.m_comboFloor->setCurrentIndex(1);
  Answer(dlg, true, "3", "5", false);
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_F7);
  ASSERT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Printed);
  EXPECT_EQ(confirmations.back(), "   10");
  EXPECT_EQ(dlg.PrintStockItems, 0);
  const std::string text = rbprinttest::PdfText(Pdf());
  // Serials 3, 4 (two tags) and 5; no stock items.
  for (const char* expected : {"1002", "1003", "1004"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  for (const char* absent : {"1001", "1005", "5500/"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

// The merged take-off: F7 acts although its button is off, and takes member-kind index 0 and
// floor 0; the sheet leaves the floor and member-kind texts out.
TEST_F(FabTagRunTest, MergedTakeOffF7TakesKindZeroFloorZero) {
  app.AmountMode.SortMode = 1;
  for (CAmountDataRecord& r : app.AmountRows) {
    r.PartCode = kFooting;
    r.FloorIndex = 0;
  }
  CDlgFabOutput dlg(app);
  dlg.PrintSetting = {112, 0, 0, 0};
  ASSERT_FALSE(dlg.m_btnTagsSelected->isEnabled());
  Answer(dlg, true);
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_F7);
  ASSERT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Printed);
  EXPECT_EQ(confirmations.back(), "   10");
  const std::string text = rbprinttest::PdfText(Pdf());
  EXPECT_NE(text.find("階名称"), std::string::npos);
  EXPECT_EQ(text.find(app.FloorNames[0]), std::string::npos) << text;
}

// A cancelled confirmation prints nothing and says nothing; a run without tags says so without
// asking for a printer; a file that cannot be written is a failure.
TEST_F(FabTagRunTest, NoticesAfterTheRun) {
  CDlgFabOutput dlg(app);
  dlg.PrintSetting = {112, 0, 0, 0};
  f.ui.messages.clear();
  Answer(dlg, false);
  dlg.OnPrintTagsAll();
  EXPECT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Cancelled);
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_EQ(chooser.m_nCalls, 0);

  Answer(dlg, true, "50", "");
  dlg.OnPrintTagsAll();
  EXPECT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Empty);
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages.back().text, "印刷するページがありません。");
  EXPECT_EQ(chooser.m_nCalls, 0);

  // A floor without records.
  dlg.m_comboFloor->setCurrentIndex(4);
  Answer(dlg, true);
  dlg.OnPrintTagsSelected();
  EXPECT_EQ(confirmations.back(), "    0");
  EXPECT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Empty);

  chooser.m_userSettings = [](QPrinter& printer) {
    printer.setOutputFileName("/nonexistent-folder/tags.pdf");
  };
  dlg.PrintSetting = {110, 0, 0, 0};  // form A: several documents
  dlg.OnPrintTagsAll();
  EXPECT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Failed);
  EXPECT_EQ(f.ui.messages.back().text.rfind("印刷できませんでした。", 0), 0u);
}

// Form A to PDF: one file, a page of it for each page of the form, under the first page's
// document name; the end names the one file.
TEST_F(FabTagRunTest, FormAWritesOneFile) {
  CDlgFabOutput dlg(app);
  dlg.PrintSetting = {110, 0, 0, 0};
  Answer(dlg, true);
  dlg.OnPrintTagsAll();
  ASSERT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Printed);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files[0]), 4) << "11 tags, 3 a page";
  EXPECT_EQ(rbprinttest::PdfInfoField(chooser.m_files[0], "Title"),
            "加工絵符出力[Page 001 :No.001 - ]");
  EXPECT_EQ(f.ui.messages.back().text, "印刷が終了しました。" + PrintedFilesText(chooser.m_files));
}

// Form A to PDF at the file's own resolution: each of the first page's three tags stays in its
// slot of 36.0 mm from 3.0 mm down, placed in millimetres (placed in device units, its texts
// would stack in a corner of the page on a fine device).
TEST_F(FabTagRunTest, FormATagsStayInTheirSlotsInMillimetres) {
  chooser.m_userSettings = nullptr;
  CDlgFabOutput dlg(app);
  dlg.PrintSetting = {110, 0, 0, 0};
  Answer(dlg, true);
  dlg.OnPrintTagsAll();
  ASSERT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Printed);
  ASSERT_FALSE(chooser.m_files.empty());
  const auto words = rbprinttest::PdfWords(chooser.m_files[0], 1);
  ASSERT_FALSE(words.empty());
  constexpr double kMm = 72.0 / 25.4;
  auto find = [&](const std::string& text, double top, double bottom) {
    return std::find_if(words.begin(), words.end(), [&](const rbprinttest::PdfWord& w) {
      return w.text == text && w.yMin >= top && w.yMax <= bottom;
    });
  };
  // The page's printable area may start a few millimetres in: positions are compared with the
  // first tag's cut length (17.0 mm, 0.5 mm above the top of the slot at 3.0 mm).
  const auto first = find("1000", 0, 36.0 * kMm + 3.0 * kMm);
  ASSERT_NE(first, words.end());
  EXPECT_NEAR(first->xMin / kMm, 17.0, 6.0);
  EXPECT_NEAR(first->yMin / kMm, 2.5, 6.0);
  const double dx = first->xMin - 17.0 * kMm, dy = first->yMin - 2.5 * kMm;
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    const double top = dy + (3.0 + 36.0 * slot) * kMm, bottom = top + 36.0 * kMm;
    // The cut length at 17.0 mm in the 6.0 mm font; the serial ("%4d") from 75.0 mm, 20.5 mm
    // down: every tag 36.0 mm below the one before.
    const auto length = find(std::to_string(1000 + slot), top - 1.5 * kMm, bottom);
    ASSERT_NE(length, words.end());
    EXPECT_NEAR((length->xMin - dx) / kMm, 17.0, 0.5);
    EXPECT_NEAR((length->yMin - dy) / kMm - (3.0 + 36.0 * slot), -0.5, 1.0);
    const auto serial = find(std::to_string(slot + 1), top, bottom);
    ASSERT_NE(serial, words.end());
    EXPECT_GE((serial->xMin - dx) / kMm, 74.0);
    EXPECT_LE((serial->xMin - dx) / kMm, 86.0);
    EXPECT_NEAR((serial->yMin - dy) / kMm - (3.0 + 36.0 * slot), 20.5, 1.5);
  }
  // Every word lies inside the three slots' rectangle (137.0 mm wide with the shape).
  for (const auto& w : words) {
    SCOPED_TRACE(w.text);
    EXPECT_GE(w.yMin - dy, 1.0 * kMm);
    EXPECT_LE(w.yMax - dy, (3.0 + 3 * 36.0) * kMm);
    EXPECT_LE(w.xMax - dx, 140.0 * kMm);
  }
}

}  // namespace
