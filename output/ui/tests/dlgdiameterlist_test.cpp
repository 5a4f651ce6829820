// The joint count list and the weight-by-diameter list screens: their controls, the total row
// kept in view under the rows, their pages on the recording document at 254 dpi (one device unit
// per 0.1 mm; the headings also at 600 dpi) and the workbook, and the menu buttons that open
// them.
#include "output/ui/dlgdiameterlist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <set>

#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "common/print/testing/xlsxreader.h"
#include "output/ui/dialogparts.h"
#include "output/ui/dlgoutputmenu.h"

namespace {

// Masters held in memory: sizes D10..D51 (codes 1000..1029, 10 + i mm), two grades, two member
// kinds and floor names.
void FillDiameterMasters(COutputApp& app) {
  for (int i = 0; i < kOutputMaxSizes; ++i)
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {1000 + i, "D" + std::to_string(10 + i),
                                                       1.0, 10 + i, 1, 1, 0};
  app.Materials[0] = {kSD295, "SD295A", 0};
  app.MaterialCount = 1;
  app.Parts = {{1001, "基礎", 1001, 1, 0}, {1007, "大梁", 1007, 1, 0}};
  app.PartCount = 2;
  for (int f = 0; f < kOutputFloors; ++f)
    app.Floors.FloorName[static_cast<size_t>(f)] = std::to_string(f) + "F";
  app.Information.ConstructionName = "=SUM(A1)";
  app.Information.ConstructionNameSub = "第二期";
  app.StockLengthCount = 1;
  app.StockLengths[0] = 6000;
}

// `rows` take-off rows on distinct floors and member kinds (grouping 0 gives one list row each)
// over `columns` sizes.
void AddRows(COutputApp& app, int rows, int columns) {
  for (int i = 0; i < rows; ++i) {
    CAmountDataRecord r;
    r.PartCode = i % 2 ? 1007 : 1001;
    r.FloorIndex = i / 2;
    if (i >= 102) r.PartCode = 1100 + i;  // beyond 51 floors x 2 kinds: more member kinds
    r.MatrialCode = kSD295;
    r.SizeCode = 1000 + i % std::max(1, columns);
    r.TypeCode = 1001;
    r.PressJoiuntCount = 2;
    r.WeldCount = 1;
    r.RealWeight = 1234;
    r.StandardLengthCodeA = 0;
    r.StandardPieceA = 1;
    r.StandardLengthCodeB = -1;
    app.AmountRows.push_back(r);
  }
}

std::string DiameterTexts(const rbprinttest::CRecordedPage& page) {
  std::string all;
  for (const std::string& t : page.Texts()) all += t + "\n";
  return all;
}

// Width of the columns from the heading band: the outer vertical lines span n + 3 columns.
int ColumnWidth(const rbprinttest::CRecordedPage& page, int columns, double y2, double y3) {
  double left = 1e9, right = -1e9;
  for (const auto& l : page.lines)
    if (l.line.x1() == l.line.x2() && std::abs(l.line.y1() - y2) < 0.5 &&
        std::abs(l.line.y2() - y3) < 0.5) {
      left = std::min(left, l.line.x1());
      right = std::max(right, l.line.x1());
    }
  return static_cast<int>(std::lround((right - left) / (columns + 3)));
}

TEST(DlgJointCountList, ControlsFollowKindSplitAndGrouping) {
  rbprinttest::TestApp();
  COutputApp app;
  FillDiameterMasters(app);
  AddRows(app, 2, 10);  // D10 and D11 rows, weld 1 each
  app.AmountRows[1].SizeCode = 1012;  // 22 mm
  CDlgJointCountList dlg(app, kWeightRealLabour);
  EXPECT_EQ(dlg.m_editKind->text(), "ロ　ス");
  EXPECT_EQ(dlg.m_btnSplit->text(), "仕分 有効");
  EXPECT_EQ(dlg.m_listTable->rowCount(), 2);
  EXPECT_EQ(dlg.m_totalRow->item(0, 0)->text(), "合　　計");
  EXPECT_EQ(dlg.m_editTotal->text(), "4");

  dlg.m_comboKind->setCurrentIndex(kJointWeld);
  EXPECT_EQ(dlg.windowTitle(), " 溶 接 一 覧");
  EXPECT_EQ(dlg.m_editTotal->text(), "1");  // the 22 mm weld goes to the plates
  dlg.m_btnSplit->click();
  EXPECT_EQ(dlg.m_btnSplit->text(), "仕分 無効");
  EXPECT_EQ(dlg.m_editTotal->text(), "2");
  dlg.m_comboKind->setCurrentIndex(kJointPlate);
  EXPECT_EQ(dlg.windowTitle(), " プレート 一 覧");
  EXPECT_EQ(dlg.m_editTotal->text(), "2");
  dlg.m_btnSplit->click();
  EXPECT_EQ(dlg.m_editTotal->text(), "1");

  dlg.m_comboGrouping->setCurrentIndex(kGroupPart);
  EXPECT_EQ(dlg.m_listTable->item(0, 0)->text(), "全階層");
  EXPECT_EQ(dlg.m_listTable->item(0, 1)->text(), "基礎");
  EXPECT_EQ(dlg.m_listTable->rowCount(), 2);
  EXPECT_EQ(dlg.m_totalRow->item(0, 0)->text(), "合　　計");
}

TEST(DlgJointCountList, PagesAt254Dpi) {
  rbprinttest::TestApp();
  const struct {
    int rows, columns, pages, width;
  } cases[] = {
      {0, 0, 1, 415},   // no rows: heading, total 0 and the notes, widened to hold the title
      {53, 1, 1, 400},  // one titled column: 40 mm
      {54, 7, 2, 260},  // seven: 2600 / 10; the page ends with the last row
      {55, 7, 2, 260},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.rows << " rows, " << t.columns << " columns");
    COutputApp app;
    FillDiameterMasters(app);
    AddRows(app, t.rows, t.columns);
    CDlgJointCountList dlg(app, kWeightReal);
    ASSERT_EQ(dlg.Lists().RowCount(), t.rows);
    rbprinttest::CRecordingPrintDocument document(dlg.m_page, 254);
    ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
    ASSERT_EQ(static_cast<int>(document.pages.size()), t.pages);
    EXPECT_EQ(dlg.m_nRowsPerPage, 54);
    const std::string first = DiameterTexts(document.pages[0]);
    EXPECT_NE(first.find("圧接(機械式継手含)個所一覧  階部位別"), std::string::npos);
    EXPECT_NE(first.find("工事名称：=SUM(A1)"), std::string::npos);
    const int T = dlg.m_nMarginY;
    EXPECT_EQ(ColumnWidth(document.pages[0], t.columns, T + 100, T + 130), t.width);
    const std::string last = DiameterTexts(document.pages.back());
    EXPECT_NE(last.find("注）本票には特殊鋼およびスパイラル筋は含みません。"), std::string::npos);
    EXPECT_NE(last.find("単位(箇所)"), std::string::npos);
    EXPECT_NE(last.find(std::to_string(2 * t.rows) + "\n"), std::string::npos);
    if (t.rows == 54) { EXPECT_EQ(last.find("53F"), std::string::npos); }  // the total row alone
  }
}

// The weight-by-diameter screen at its opening size: the rows keep the order in which their
// take-off rows were loaded (the take-off's sort keys; the rows here come from the highest floor
// down) and scroll, and the total row stays wholly in view under them, however the list is
// scrolled down or across, its columns in line with the list's.
TEST(DlgWeightBySize, TheTotalRowStaysWhollyInViewUnderTheRows) {
  rbprinttest::TestApp();
  const struct {
    const char* name;
    int rows, columns;
  } cases[] = {
      {"a few rows", 4, 3},
      {"more rows than the list shows", 60, 3},
      {"more rows and columns than the list shows", 60, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COutputApp app;
    FillDiameterMasters(app);
    AddRows(app, c.rows, c.columns);
    std::reverse(app.AmountRows.begin(), app.AmountRows.end());
    CDlgWeightBySize dlg(app, kWeightReal);
    dlg.show();
    QApplication::processEvents();

    QTableWidget* list = dlg.m_listTable;
    outputui::CTotalRowTable* total = dlg.m_totalRow;
    ASSERT_EQ(list->rowCount(), c.rows);
    for (int r = 0; r < c.rows; ++r) {
      const int floor = (c.rows - 1 - r) / 2;  // the first loaded row lies on the highest floor
      ASSERT_EQ(list->item(r, 0)->text().toStdString(), std::to_string(floor) + "F") << r;
    }
    ASSERT_EQ(total->columnCount(), list->columnCount());
    EXPECT_EQ(total->item(0, 0)->text(), "合　　計");
    EXPECT_EQ(total->item(0, total->columnCount() - 1)->text(),
              QString::number(c.rows * 1234));

    auto wholly = [&](const char* where) {
      SCOPED_TRACE(where);
      ASSERT_TRUE(total->isVisible());
      const QRect row = total->visualRect(total->model()->index(0, 0)).united(
          total->visualRect(total->model()->index(0, total->columnCount() - 1)));
      EXPECT_GE(row.top(), 0);
      EXPECT_LE(row.bottom(), total->viewport()->height() - 1) << "cut at its bottom";
      // Below the list's rows, inside the window.
      const QRect inDialog(total->mapTo(&dlg, QPoint(0, 0)), total->size());
      EXPECT_TRUE(dlg.rect().contains(inDialog));
      EXPECT_GE(inDialog.top(), list->mapTo(&dlg, QPoint(0, list->height())).y());
      // The columns in line with the list's.
      EXPECT_EQ(total->viewport()->width(), list->viewport()->width());
      for (int col = 0; col < list->columnCount(); ++col)
        ASSERT_EQ(total->columnViewportPosition(col), list->columnViewportPosition(col)) << col;
    };
    wholly("at opening");
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    wholly("scrolled to the end");
    dlg.hide();
  }
}

TEST(DlgWeightBySize, PagesAt254Dpi) {
  rbprinttest::TestApp();
  const struct {
    int rows, columns, pages, width;
  } cases[] = {
      {0, 0, 1, 410},     // widened to hold the notes beside the unit
      {46, 10, 1, 200},   // ten titled columns keep 20 mm
      {47, 11, 2, 181},   // eleven share 200 mm; the total row alone on page 2
      {48, 11, 2, 181},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.rows << " rows, " << t.columns << " columns");
    COutputApp app;
    FillDiameterMasters(app);
    AddRows(app, t.rows, t.columns);
    CDlgWeightBySize dlg(app, kWeightStock);
    ASSERT_EQ(dlg.Lists().RowCount(), t.rows);
    rbprinttest::CRecordingPrintDocument document(dlg.m_page, 254);
    ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
    ASSERT_EQ(static_cast<int>(document.pages.size()), t.pages);
    const std::string first = DiameterTexts(document.pages[0]);
    EXPECT_NE(first.find("径別重量一覧  階部位別 (定尺)"), std::string::npos);
    const int T = dlg.m_nMarginY;
    EXPECT_EQ(ColumnWidth(document.pages[0], t.columns, T + 75, T + 110), t.width);
    const std::string last = DiameterTexts(document.pages.back());
    EXPECT_NE(last.find("注）本票には特殊鋼およびスパイラル筋は含みません。"), std::string::npos);
    EXPECT_NE(last.find(kWeightListNoCodeNote), std::string::npos);
    EXPECT_NE(last.find("単位(Kg)"), std::string::npos);
  }
}

// No two texts of `page` overlap and each stands between the table's outer vertical lines, which
// lie within the page's width.
void ExpectTextsApartWithinTheTable(const rbprinttest::CRecordedPage& page, double pageWidth) {
  double left = 1e9, right = -1e9;
  for (const auto& l : page.lines)
    if (std::abs(l.line.x1() - l.line.x2()) < 0.01) {
      left = std::min(left, l.line.x1());
      right = std::max(right, l.line.x1());
    }
  EXPECT_LE(right, pageWidth);
  EXPECT_EQ(page.TextsOutside(left, right), std::vector<std::string>{});
  EXPECT_EQ(page.OverlappingTexts(), std::vector<std::string>{});
}

// A construction name whose second line has 300 characters, cut with "…", and floor names
// longer than their cells, fitted whole, stay inside the table's width and their own cells, on
// both lists' pages.
TEST(DiameterListPages, LongProjectTextsStayInsideTheirPlaces) {
  rbprinttest::TestApp();
  COutputApp app;
  FillDiameterMasters(app);
  AddRows(app, 6, 3);
  std::string sub;
  for (int i = 0; i < 30; ++i) sub += "第二期増築工事棟";
  app.Information.ConstructionNameSub = sub + std::string(60, 'W');
  app.Floors.FloorName[1] = "地下一階機械室ピット設備階層";
  app.Floors.FloorName[2] = "PENTHOUSE-MACHINE-ROOM-LEVEL";
  CDlgJointCountList joints(app, kWeightReal);
  CDlgWeightBySize weights(app, kWeightStock);
  const struct {
    const char* name;
    CDlgDiameterListBase* dialog;
    const char* construction;  // the start of the line that holds the second line's text
  } cases[] = {{"joint counts", &joints, "　　　　　第二期増築工事棟"},
               {"weights by size", &weights, "工事名称：=SUM(A1)第二期増築工事棟"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rbprinttest::CRecordingPrintDocument document(c.dialog->m_page, 254);
    ASSERT_EQ(c.dialog->PrintDocument(document), EPrintOutcome::Printed);
    const rbprinttest::CRecordedPage& page = document.pages[0];
    ExpectTextsApartWithinTheTable(page, document.PageRect().width());
    const std::string texts = DiameterTexts(page);
    const std::size_t line = texts.find(c.construction);
    ASSERT_NE(line, std::string::npos) << texts;
    EXPECT_EQ(texts.substr(texts.find('\n', line) - 3, 3), "…");
    EXPECT_NE(texts.find("\n地下"), std::string::npos) << texts;
    EXPECT_NE(texts.find("\nPENT"), std::string::npos) << texts;
  }
}

// The texts above and under the table stand whole and apart however few or many its columns
// (a table of none or one at their own width would put the title under the page number, the
// first note under the unit, cut the construction name and shrink the second note). On both
// lists, on the first page and the page holding the notes, with a construction name of usual
// length: no two texts overlap, none is cut, the notes keep the 3 mm of the other texts and
// every text stays within the table's width.
TEST(DiameterListPages, TextsStandWholeAndApartWithAnyNumberOfColumns) {
  rbprinttest::TestApp();
  for (int columns : {0, 1, 3, 11, 30})
    for (bool joint : {true, false}) {
      SCOPED_TRACE(testing::Message() << columns << " columns, "
                                      << (joint ? "joint counts" : "weights"));
      COutputApp app;
      FillDiameterMasters(app);
      app.Information.ConstructionName = "オラクル検査棟新築工事";
      AddRows(app, columns == 0 ? 0 : 47, columns);
      CDlgJointCountList joints(app, kWeightReal);
      CDlgWeightBySize weights(app, kWeightStock);
      CDlgDiameterListBase& dlg = joint ? static_cast<CDlgDiameterListBase&>(joints) : weights;
      ASSERT_EQ(dlg.Lists().ColumnCount(), columns);
      rbprinttest::CRecordingPrintDocument document(dlg.m_page, 254);
      ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
      for (const rbprinttest::CRecordedPage& page : {document.pages.front(), document.pages.back()}) {
        ExpectTextsApartWithinTheTable(page, document.PageRect().width());
        const std::string texts = DiameterTexts(page);
        EXPECT_EQ(texts.find("…"), std::string::npos) << texts;
        EXPECT_NE(texts.find("工事名称：オラクル検査棟新築工事"), std::string::npos) << texts;
      }
      const rbprinttest::CRecordedPage& last = document.pages.back();
      // The notes: the line of the unit and the line under it.
      double fullSize = 0, unitLine = 0, smallest = 1e9;
      for (const auto& t : last.texts) {
        if (t.text.rfind("工事名称", 0) == 0) fullSize = t.size;
        if (t.text.rfind("単位", 0) == 0) unitLine = t.pos.y();
      }
      ASSERT_GT(fullSize, 0);
      ASSERT_GT(unitLine, 0);
      for (const auto& t : last.texts)
        if (t.pos.y() >= unitLine - 0.5) smallest = std::min(smallest, t.size);
      EXPECT_NEAR(smallest, fullSize, 0.01) << "a note shrunk";
      const std::string texts = DiameterTexts(last);
      EXPECT_NE(texts.find("注）本票には特殊鋼およびスパイラル筋は含みません。"), std::string::npos);
      if (!joint) { EXPECT_NE(texts.find(kWeightListNoCodeNote), std::string::npos) << texts; }
    }
}

// One take-off row of every (grade, size) pair of the first `grades` grades and `sizes` sizes,
// all on one floor and member kind; grades after the first are added to the masters.
void AddPairs(COutputApp& app, int grades, int sizes) {
  for (int g = 1; g < grades; ++g)
    app.Materials[static_cast<size_t>(app.MaterialCount++)] = {
        kSD295 + g, "SD" + std::to_string(295 + 10 * g) + (g % 2 ? "B" : ""), 0};
  AddRows(app, 1, 1);
  const CAmountDataRecord row = app.AmountRows.back();
  app.AmountRows.clear();
  for (int g = 0; g < grades; ++g)
    for (int i = 0; i < sizes; ++i) {
      CAmountDataRecord r = row;
      r.MatrialCode = kSD295 + g;
      r.SizeCode = 1000 + i;
      app.AmountRows.push_back(r);
    }
}

// The texts standing in the heading band between y2 and y3.
rbprinttest::CRecordedPage HeadingBand(const rbprinttest::CRecordedPage& page, double y2,
                                       double y3) {
  rbprinttest::CRecordedPage band;
  for (const auto& t : page.texts)
    if (t.pos.y() > y2 && t.pos.y() <= y3 + 0.5) band.texts.push_back(t);
  return band;
}

// A cell's heading as printed: its pieces (a change of script may split a text) joined, the
// box they cover and their smallest size.
struct CHeading {
  std::string text;
  double left = 1e9, right = -1e9, top = 1e9, baseline = -1e9, size = 1e9;
};

// The band's texts by the cell between `edges` that holds the middle of each.
std::vector<CHeading> HeadingsByCell(const rbprinttest::CRecordedPage& band,
                                     const std::vector<double>& edges) {
  std::vector<CHeading> cells(edges.size() - 1);
  std::vector<const rbprinttest::CRecordedText*> texts;
  for (const auto& t : band.texts) texts.push_back(&t);
  std::stable_sort(texts.begin(), texts.end(),
                   [](const auto* a, const auto* b) { return a->pos.x() < b->pos.x(); });
  for (const auto* t : texts) {
    const double middle = t->pos.x() + t->width / 2;
    const auto cell = std::upper_bound(edges.begin(), edges.end(), middle) - edges.begin() - 1;
    if (cell < 0 || cell >= static_cast<long>(cells.size())) continue;
    CHeading& h = cells[static_cast<size_t>(cell)];
    h.text += t->text;
    h.left = std::min(h.left, t->pos.x());
    h.right = std::max(h.right, t->pos.x() + t->width);
    h.top = std::min(h.top, t->pos.y() - 0.7 * t->size);
    h.baseline = std::max(h.baseline, t->pos.y());
    h.size = std::min(h.size, t->size);
  }
  return cells;
}

// More size columns than the 3 mm font's headings fit: every heading is printed whole inside its
// own cell of the heading band, overlapping none, as large as its cell allows up to the 3 mm of
// the other texts; on both lists, at two printer resolutions of the lists' landscape A4 page, up
// to every pair of the 30 sizes and 20 grades the masters hold.
TEST(DiameterListPages, SizeHeadingsFitTheirCells) {
  rbprinttest::TestApp();
  const struct {
    int grades, sizes;
  } lists[] = {
      {1, 11},                                   // one column past the 20 mm ones
      {1, 30},                                   // every size in one grade
      {2, 25},                                   // 50 columns
      {kOutputMaxMaterials, kOutputMaxSizes},  // every pair the masters can name: 600
  };
  for (const auto& l : lists)
    for (bool joint : {true, false})
      for (int dpi : {254, 600}) {
        SCOPED_TRACE(testing::Message() << l.grades << " x " << l.sizes << " columns, "
                                        << (joint ? "joint counts" : "weights") << ", " << dpi
                                        << " dpi");
        COutputApp app;
        FillDiameterMasters(app);
        AddPairs(app, l.grades, l.sizes);
        CDlgJointCountList joints(app, kWeightReal);
        CDlgWeightBySize weights(app, kWeightReal);
        CDlgDiameterListBase& dlg =
            joint ? static_cast<CDlgDiameterListBase&>(joints) : weights;
        const int n = dlg.Lists().ColumnCount();
        ASSERT_EQ(n, l.grades * l.sizes);
        rbprinttest::CRecordingPrintDocument document(dlg.m_page, dpi);
        ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
        const rbprinttest::CRecordedPage& page = document.pages[0];

        const double s = dlg.m_dScale;
        auto u = [s](int tenths) { return static_cast<int>(std::trunc(tenths * s)); };
        const int T = dlg.m_nMarginY;
        const double y2 = joint ? T + u(70) + u(30) : T + u(75);
        const double y3 = joint ? y2 + u(30) : T + u(110);
        std::vector<double> edges;
        for (const auto& line : page.lines)
          if (line.line.x1() == line.line.x2() && std::abs(line.line.y1() - y2) < 0.5 &&
              std::abs(line.line.y2() - y3) < 0.5)
            edges.push_back(line.line.x1());
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        ASSERT_EQ(static_cast<int>(edges.size()), n + 4);

        std::vector<std::string> expected = {"仕分名称", "部位名称"};
        for (const CDiameterColumn& c : dlg.Lists().Columns) expected.push_back(c.Title);
        expected.push_back("合計");
        const rbprinttest::CRecordedPage band = HeadingBand(page, y2, y3);
        const std::vector<CHeading> headings = HeadingsByCell(band, edges);
        ASSERT_EQ(headings.size(), expected.size());
        double fullSize = 0;  // the 3 mm font of the construction name above
        for (const auto& t : page.texts)
          if (t.text.rfind("工事名称", 0) == 0) fullSize = t.size;
        ASSERT_GT(fullSize, 0);
        int shrunk = 0;
        for (size_t i = 0; i < headings.size(); ++i) {
          const CHeading& h = headings[i];
          SCOPED_TRACE(expected[i]);
          EXPECT_EQ(h.text, expected[i]);
          EXPECT_GE(h.left, edges[i] - 0.5);
          EXPECT_LE(h.right, edges[i + 1] + 0.5);
          EXPECT_GE(h.top, y2 - 0.5);
          EXPECT_LE(h.baseline, y3 + 0.5);
          EXPECT_LE(h.size, fullSize + 0.01);
          // Shrunk no more than its cell asks: full size, or most of the cell's width.
          if (h.size < fullSize - 0.01) {
            ++shrunk;
            EXPECT_GE(h.right - h.left, 0.75 * (edges[i + 1] - edges[i]));
          }
        }
        // From 30 columns no font prints "D10(SD295A)" 3 mm high within its cell.
        if (n >= 30) { EXPECT_GT(shrunk, 0); }
        EXPECT_EQ(band.OverlappingTexts(), std::vector<std::string>{});
      }
}

// Member-kind and floor names wider than their cells stay whole and tellable apart: in the
// 13.3 mm cells of 15 size columns "増打基礎梁" and "増打基礎小梁" once both read "増打…" and
// "スパン梁" "スパ…". A name is narrowed, its height kept, down to half its width, and only then
// made lower; it stays inside its cell; on both lists.
TEST(DiameterListPages, RowNamesStayWholeInsideTheirCells) {
  rbprinttest::TestApp();
  const std::vector<std::pair<std::int32_t, std::string>> kinds = {
      {1007, "大梁"}, {1707, "スパン梁"}, {2005, "増打基礎梁"}, {2006, "増打基礎小梁"},
      {1906, "基礎小梁(ネジ)"}, {1999, "非常に長い部位の名称を持つ部位"}};
  for (bool joint : {true, false}) {
    SCOPED_TRACE(joint ? "joint counts" : "weights");
    COutputApp app;
    FillDiameterMasters(app);
    app.Floors.FloorName[1] = "1F";
    app.Floors.FloorName[2] = "地下一階機械室ピット設備階層";
    app.Parts.clear();
    for (const auto& [code, name] : kinds) app.Parts.push_back({code, name, code, 1, 0});
    app.PartCount = static_cast<int>(app.Parts.size());
    AddPairs(app, 1, 15);
    const CAmountDataRecord model = app.AmountRows.front();
    app.AmountRows.clear();
    for (int floor : {1, 2})
      for (const auto& kind : kinds)
        for (int size = 0; size < 15; ++size) {
          CAmountDataRecord r = model;
          r.FloorIndex = floor;
          r.PartCode = kind.first;
          r.SizeCode = 1000 + size;
          app.AmountRows.push_back(r);
        }
    CDlgJointCountList joints(app, kWeightReal);
    CDlgWeightBySize weights(app, kWeightReal);
    CDlgDiameterListBase& dlg = joint ? static_cast<CDlgDiameterListBase&>(joints) : weights;
    ASSERT_EQ(dlg.Lists().ColumnCount(), 15);
    ASSERT_EQ(dlg.Lists().RowCount(), 2 * static_cast<int>(kinds.size()));
    rbprinttest::CRecordingPrintDocument document(dlg.m_page, 254);
    ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
    const rbprinttest::CRecordedPage& page = document.pages[0];

    const double s = dlg.m_dScale;
    auto u = [s](int tenths) { return static_cast<int>(std::trunc(tenths * s)); };
    const int T = dlg.m_nMarginY;
    const double y2 = joint ? T + u(70) + u(30) : T + u(75);
    const double y3 = joint ? y2 + u(30) : T + u(110);
    std::vector<double> edges;
    for (const auto& line : page.lines)
      if (line.line.x1() == line.line.x2() && std::abs(line.line.y1() - y2) < 0.5 &&
          std::abs(line.line.y2() - y3) < 0.5)
        edges.push_back(line.line.x1());
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    ASSERT_EQ(edges.size(), 15u + 4);
    double fullSize = 0;
    for (const auto& t : page.texts)
      if (t.text.rfind("工事名称", 0) == 0) fullSize = t.size;

    // The names of each row, by the cells of the two name columns: a text belongs to the row
    // its baseline lies in (a lowered name keeps its anchor, not its baseline).
    const double rowH = joint ? u(30) : u(35);
    const int rowCount = dlg.Lists().RowCount();
    std::vector<rbprinttest::CRecordedPage> byRow(static_cast<size_t>(rowCount));
    for (const auto& t : page.texts) {
      const double at = (t.pos.y() - y3 - 0.5) / rowH;
      if (at >= 0 && at < rowCount && t.pos.x() < edges[2])
        byRow[static_cast<size_t>(at)].texts.push_back(t);
    }
    const std::set<std::string> fullHeight = {"1F", "大梁", "スパン梁", "増打基礎梁", "増打基礎小梁"};
    std::vector<std::string> floors, parts;
    for (const auto& row : byRow) {
      const std::vector<CHeading> cells = HeadingsByCell(row, {edges[0], edges[1], edges[2]});
      for (size_t c = 0; c < 2; ++c) {
        const CHeading& h = cells[c];
        SCOPED_TRACE(h.text);
        EXPECT_GE(h.left, edges[c] - 0.5);
        EXPECT_LE(h.right, edges[c + 1] + 0.5);
        EXPECT_LE(h.size, fullSize + 0.01);
        // Narrowed before it is made lower: these fit at half their width or more.
        if (fullHeight.count(h.text)) { EXPECT_NEAR(h.size, fullSize, 0.01); }
      }
      floors.push_back(cells[0].text);
      parts.push_back(cells[1].text);
    }
    std::vector<std::string> expectedParts;
    for (int floor = 0; floor < 2; ++floor)
      for (const auto& kind : kinds) expectedParts.push_back(kind.second);
    EXPECT_EQ(parts, expectedParts);
    std::vector<std::string> expectedFloors(kinds.size(), "1F");
    expectedFloors.resize(2 * kinds.size(), "地下一階機械室ピット設備階層");
    EXPECT_EQ(floors, expectedFloors);
    EXPECT_EQ(page.OverlappingTexts(), std::vector<std::string>{});
  }
}

// Every figure of every row, the total row's too, stands whole inside its own cell at any number
// of columns: with a six-digit weight or count in every row, totals of eight
// digits and more, in the cells of 1 to 25 size columns (9.5 mm at 21, where a total of seven
// digits ran into the next cell, the first column's into the 合計 label's, and the last column's
// total overprinted the grand total), on both lists, at two printer resolutions, on every page.
TEST(DiameterListPages, FiguresStandWholeInsideTheirCellsAtAnyNumberOfColumns) {
  rbprinttest::TestApp();
  for (int columns = 1; columns <= 25; ++columns)
    for (bool joint : {true, false})
      for (int dpi : {254, 600}) {
        SCOPED_TRACE(testing::Message() << columns << " columns, "
                                        << (joint ? "joint counts" : "weights") << ", " << dpi
                                        << " dpi");
        COutputApp app;
        FillDiameterMasters(app);
        AddRows(app, 60, columns);
        for (CAmountDataRecord& r : app.AmountRows) {
          r.RealWeight = 987654;
          r.PressJoiuntCount = 987654;
        }
        CDlgJointCountList joints(app, kWeightReal);
        CDlgWeightBySize weights(app, kWeightReal);
        CDlgDiameterListBase& dlg =
            joint ? static_cast<CDlgDiameterListBase&>(joints) : weights;
        ASSERT_EQ(dlg.Lists().ColumnCount(), columns);
        rbprinttest::CRecordingPrintDocument document(dlg.m_page, dpi);
        ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
        ASSERT_EQ(document.pages.size(), 2u);

        const double s = dlg.m_dScale;
        auto u = [s](int tenths) { return static_cast<int>(std::trunc(tenths * s)); };
        const int T = dlg.m_nMarginY;
        const double y2 = joint ? T + u(70) + u(30) : T + u(75);
        const double y3 = joint ? y2 + u(30) : T + u(110);
        std::set<std::string> figures;
        for (const rbprinttest::CRecordedPage& page : document.pages) {
          std::vector<double> edges;
          for (const auto& line : page.lines)
            if (line.line.x1() == line.line.x2() && std::abs(line.line.y1() - y2) < 0.5 &&
                std::abs(line.line.y2() - y3) < 0.5)
              edges.push_back(line.line.x1());
          std::sort(edges.begin(), edges.end());
          edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
          ASSERT_EQ(static_cast<int>(edges.size()), columns + 4);
          for (const auto& t : page.texts) {
            if (t.pos.y() <= y3 || t.text.empty() ||
                t.text.find_first_not_of("0123456789,") != std::string::npos)
              continue;
            figures.insert(t.text);
            const double middle = t.pos.x() + t.width / 2;
            const auto cell = std::upper_bound(edges.begin(), edges.end(), middle) - edges.begin() - 1;
            ASSERT_GE(cell, 2) << t.text;
            ASSERT_LT(cell, columns + 3) << t.text;
            EXPECT_GE(t.pos.x(), edges[static_cast<size_t>(cell)]) << t.text;
            EXPECT_LE(t.pos.x() + t.width, edges[static_cast<size_t>(cell) + 1]) << t.text;
          }
          EXPECT_EQ(page.OverlappingTexts(), std::vector<std::string>{});
        }
        // Printed whole: every column total and the grand total.
        for (std::int64_t total : dlg.Lists().ColumnTotals)
          EXPECT_EQ(figures.count(COutputApp::FormatThousands(static_cast<long>(total))), 1u)
              << total;
        const std::string grand =
            COutputApp::FormatThousands(static_cast<long>(dlg.Lists().GrandTotal));
        EXPECT_GE(grand.size(), 10u);
        EXPECT_EQ(figures.count(grand), 1u) << grand;
      }
}

TEST(DlgWeightBySize, WorkbookOfThirtyColumns) {
  rbprinttest::TestApp();
  COutputApp app;
  FillDiameterMasters(app);
  AddRows(app, 30, 30);
  CDlgWeightBySize dlg(app, kWeightReal);
  QTemporaryDir dir;
  const std::string path = dir.filePath("list.xlsx").toStdString();
  ASSERT_TRUE(WriteWeightBySizeSheet(dlg.List(), "=SUM(A1)第二期", path));
  rbprinttest::CXlsxSheet sheet(path);
  EXPECT_EQ(sheet.Text("A1"), "=SUM(A1)第二期");
  EXPECT_TRUE(sheet.Cell("A1").isText);
  EXPECT_FALSE(sheet.Cell("A1").isFormula);
  EXPECT_EQ(sheet.Text("A3"), "階層");
  EXPECT_EQ(sheet.Text("B3"), "部位");
  EXPECT_EQ(sheet.Text("C3"), "D10(SD295A)");
  EXPECT_EQ(sheet.Text("AF3"), "D39(SD295A)");
  EXPECT_EQ(sheet.Text("AG3"), "小計");
  EXPECT_EQ(sheet.Text("A4"), "0F");
  EXPECT_EQ(sheet.Text("B4"), "基礎");
  EXPECT_EQ(sheet.Text("C4"), "1234");
  EXPECT_FALSE(sheet.Cell("C4").isText);
  EXPECT_EQ(sheet.Text("AG4"), "1234");
  EXPECT_EQ(sheet.Text("A34"), "合　　計");
  EXPECT_EQ(sheet.Text("AG34"), std::to_string(30 * 1234));
}

TEST(OutputMenu, ButtonsOpenTheTwoLists) {
  rbprinttest::TestApp();
  COutputApp app;
  FillDiameterMasters(app);
  CDlgOutputMenu menu(app);
  std::vector<std::pair<char, int>> opened;
  menu.m_openWeightBySize = [&](int kind) { opened.emplace_back('w', kind); };
  menu.m_openJointCounts = [&](int kind) { opened.emplace_back('j', kind); };
  EXPECT_TRUE(menu.m_btnWeightBySize->isEnabled());
  EXPECT_TRUE(menu.m_btnJointCounts->isEnabled());
  menu.m_btnWeightBySize->click();
  menu.SetWeightKind(kWeightRealLabour);
  menu.m_btnJointCounts->click();
  EXPECT_EQ(opened, (std::vector<std::pair<char, int>>{{'w', 1}, {'j', 2}}));
}

}  // namespace

// End to end on a project database: both lists printed to PDF and the weight list's workbook
// written through its button, with the construction name beginning with "=".
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/workbookshell.h"
#include "output/tests/outputfixture.h"

namespace {

using namespace outputtest;

// pdftotext spreads a centred title: runs of blanks count as one.
std::string SqueezedText(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

TEST(DiameterListsEndToEnd, PdfAndWorkbookOfAProject) {
  rbprinttest::TestApp();
  COutputFixture f;
  f.AddRows({{kColumn, 1, kD13, 1001, 0, 1234, 5, 10, -1, 0},
             {kBeam, 60, kD16, 1001, 0, 200, 9, 5, 0, 1},
             {kBeam, -1, kD10, 1001, 0, 30, 0, 1, -1, 0},
             {kBeam, 1, kD13, 1001, 1, 70, 3, 1, -1, 0},                      // special steel
             {kColumn, 1, kD10, 9981, 0, 999, -1, 0, -1, 0, 300, 0, 40, 1}});  // spiral
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser installedChooser{chooser};

  CDlgWeightBySize weights(app, kWeightStock);
  EXPECT_EQ(weights.Lists().ColumnCount(), 3);  // D10, D13, D16 of SD345
  weights.OnPrint();
  ASSERT_EQ(weights.m_lastOutcome, EPrintOutcome::Printed);
  ASSERT_FALSE(chooser.m_files.empty());
  std::string text = SqueezedText(rbprinttest::PdfText(chooser.m_files.back()));
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files.back()), 1);
  for (const char* expected : {"径別重量一覧  階部位別 (定尺)",
                               "注）本票には特殊鋼およびスパイラル筋は含みません。",
                               kWeightListNoCodeNote, "単位(Kg)"})
    EXPECT_NE(text.find(SqueezedText(expected)), std::string::npos) << expected << "\n" << text;

  CDlgJointCountList joints(app, kWeightReal);
  joints.OnPrint();
  ASSERT_EQ(joints.m_lastOutcome, EPrintOutcome::Printed);
  text = SqueezedText(rbprinttest::PdfText(chooser.m_files.back()));
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files.back()), 1);
  for (const char* expected : {"圧接(機械式継手含)個所一覧  階部位別",
                               "注）本票には特殊鋼およびスパイラル筋は含みません。", "単位(箇所)"})
    EXPECT_NE(text.find(SqueezedText(expected)), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find(SqueezedText(kWeightListNoCodeNote)), std::string::npos);

  rbprint::CFolderWorkbookShell shell(out.Path());
  rbprint::CScopedWorkbookShell installedShell(shell);
  CDlgWeightBySize real(app, kWeightReal);
  real.OnExcel();
  ASSERT_EQ(shell.m_opened.size(), 1u);
  rbprinttest::CXlsxSheet sheet(shell.m_opened[0]);
  EXPECT_EQ(sheet.Text("A1"), std::string(kConstruction) + "第二期");
  EXPECT_TRUE(sheet.Cell("A1").isText);
  EXPECT_FALSE(sheet.Cell("A1").isFormula);
  EXPECT_EQ(sheet.Text("F3"), "小計");
  // Rows in the order of the loaded rows: floor 50 beam, floor 1 beam (its only row is special
  // steel, which has no column: the row stands empty), floor 0 beam, floor 1 column; the total.
  EXPECT_EQ(sheet.Text("E4"), "200");
  EXPECT_EQ(sheet.Text("A5"), "1F");
  EXPECT_EQ(sheet.Text("F5"), "0");
  EXPECT_EQ(sheet.Text("C6"), "30");
  EXPECT_EQ(sheet.Text("D7"), "1234");
  EXPECT_EQ(sheet.Text("A8"), "合　　計");
  EXPECT_EQ(sheet.Text("F8"), "1464");
}

}  // namespace
