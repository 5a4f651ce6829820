#include "output/ui/detailsheetprint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>

#include "common/print/printerchooser.h"
#include "common/rebar/shapefigure.h"
#include "common/ui/qtext.h"
#include "common/ui/qtshapepainter.h"
#include "output/ui/dialogparts.h"

bool DetailSheetTwoUp(const QPrinter& printer) {
  return printer.pageLayout().pageSize().id() == QPageSize::A3;
}

CPrintPage DetailSheetPage(bool twoUp) {
  return twoUp ? CPrintPage::Paper(EPrintPaper::A3, QPageLayout::Landscape)
               : CPrintPage::A4(QPageLayout::Portrait);
}

CDetailSheetPrintJob::CDetailSheetPrintJob(const COutputApp& app, std::vector<CDetailLine> lines,
                                           std::string constructionName,
                                           std::int32_t startPage)
    : m_app(app),
      m_lines(std::move(lines)),
      m_strConstruction(std::move(constructionName)),
      m_nStartPage(startPage),
      m_fontTitle(std::make_unique<CPrintFont>()),
      m_fontHeader(std::make_unique<CPrintFont>()),
      m_fontText(std::make_unique<CPrintFont>()) {
  m_strJobName = "積算明細出力";
}

CDetailSheetPrintJob::~CDetailSheetPrintJob() = default;

EPrintOutcome CDetailSheetPrintJob::Run() {
  // The document name also names the PDF file offered when the sheet goes to a file.
  SessionPrinter().setDocName(QString::fromStdString(m_strJobName));
  if (m_lines.empty()) {
    m_lastOutcome = EPrintOutcome::Empty;
  } else if (!rbprint::PrinterChooser().ChoosePrinter(SessionPrinter())) {
    m_lastOutcome = EPrintOutcome::Cancelled;
  } else {
    m_lastOutcome = RunOnPrinter(SessionPrinter());
  }
  ReportLastOutcome();
  return m_lastOutcome;
}

EPrintOutcome CDetailSheetPrintJob::RunOnPrinter(QPrinter& printer) {
  m_strFailReason.clear();
  m_bTwoUp = DetailSheetTwoUp(printer);
  m_lastOutcome = PrintOnPrinter(printer, DetailSheetPage(m_bTwoUp));
  return m_lastOutcome;
}

void CDetailSheetPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  m_geometry = DetailGeometry(m_dScale);
  m_plan = PlanDetailSheet(m_lines, m_geometry.Rows, m_bTwoUp, m_nStartPage);
  m_firstPageOfSheet.clear();
  for (std::size_t i = 0; i < m_plan.Pages.size(); ++i)
    if (i == 0 || m_plan.Pages[i].Sheet != m_plan.Pages[i - 1].Sheet)
      m_firstPageOfSheet.push_back(i);
  // The job counts its sheets itself: page numbers are printed in full and not limited.
  info.m_nMinPage = 1;
  info.m_nMaxPage = m_plan.Sheets;
  m_nPageWidth = info.m_rectDraw.width();
  CreateScaledFont(m_fontTitle.get(), m_dScale, 60, 0, 0);
  CreateScaledFont(m_fontHeader.get(), m_dScale, 40, 0, 0);
  CreateScaledFont(m_fontText.get(), m_dScale, 35, 0, 0);
}

void CDetailSheetPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fontTitle->Delete();
  m_fontHeader->Delete();
  m_fontText->Delete();
  COutputPrintJob::EndPrinting(dc, info);
}

void CDetailSheetPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int sheet = info.m_nCurPage - 1;
  if (sheet < 0 || static_cast<std::size_t>(sheet) >= m_firstPageOfSheet.size()) return;
  m_nPageWidth = info.m_rectDraw.width();
  for (std::size_t i = m_firstPageOfSheet[static_cast<std::size_t>(sheet)];
       i < m_plan.Pages.size() && m_plan.Pages[i].Sheet == sheet; ++i) {
    const CDetailPage& page = m_plan.Pages[i];
    int offset = 0;
    if (!m_bTwoUp)
      offset = std::max(0, (m_nPageWidth - m_geometry.X[14]) / 2);
    else if (page.RightHalf)
      offset = m_geometry.T(2100);
    DrawPage(dc, page, offset);
  }
}

namespace {

enum class EAlign { Left, Centre, Right };

// Draws `text` in the painter's font with its top (or its bottom) on `y`.
void DrawText(QPainter& dc, const std::string& text, int x, int y, EAlign align, bool bottom) {
  if (text.empty()) return;
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(dc.font(), dc.device());
  const int width = metrics.horizontalAdvance(s);
  int left = x;
  if (align == EAlign::Centre) left = x - width / 2;
  if (align == EAlign::Right) left = x - width;
  const int baseline = bottom ? y - metrics.descent() : y + metrics.ascent();
  dc.drawText(QPoint(left, baseline), s);
}

}  // namespace

void CDetailSheetPrintJob::DrawPage(QPainter& dc, const CDetailPage& page, int offset) {
  const CDetailGeometry& g = m_geometry;
  std::array<int, 15> x{};
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = g.X[i] + offset;
  const int rh = g.RowHeight;
  dc.setPen(QPen(Qt::black, g.PenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));

  // Header.
  dc.setFont(m_fontTitle->Font());
  DrawText(dc, "積 算 明 細 書", x[0] + (x[14] - x[0]) / 2, g.Y0, EAlign::Centre, false);
  dc.setFont(m_fontHeader->Font());
  DrawText(dc, "工事名称:" + m_strConstruction, x[0], g.Y2, EAlign::Left, true);
  const int partIndex = m_app.FindPartIndex(page.PartCode);
  const std::string partName =
      partIndex >= 0 ? m_app.Parts[static_cast<std::size_t>(partIndex)].PartName : std::string();
  DrawText(dc, "部位名称:" + partName + "  登録階:" + DetailFloorName(m_app, page.FloorIndex),
           x[0], g.Y3, EAlign::Left, true);
  dc.setFont(m_fontText->Font());
  DrawText(dc, m_date.toString(QStringLiteral("yyyy年MM月dd日")).toStdString(), x[14], g.Y3,
           EAlign::Right, true);
  DrawText(dc, std::to_string(page.Number) + " ページ", x[14], g.Y3 - g.T(35), EAlign::Right,
           true);
  for (int c = 0; c < kDetailColumns; ++c)
    DrawText(dc, kDetailColumnTable[c].Heading, x[c] + (x[c + 1] - x[c]) / 2, g.Y4 - g.TextOffset,
             EAlign::Centre, true);
  for (int b : x) dc.drawLine(b, g.Y3, b, g.Y4);
  dc.drawLine(x[0], g.Y4, x[0], g.YEnd);
  dc.drawLine(x[14], g.Y4, x[14], g.YEnd);
  for (int y : {g.Y3, g.Y4, g.YEnd}) dc.drawLine(x[0], y, x[14], y);

  // Rows.
  int y = g.Y4;
  for (const CDetailRow& row : page.Rows) {
    const CDetailLine& line = m_lines[static_cast<std::size_t>(row.Line)];
    switch (row.Kind) {
      case CDetailRow::Separator: dc.drawLine(x[0], y, x[14], y); break;
      case CDetailRow::Group:
        DrawText(dc, line.Group, x[0] + g.T(17.5), y + g.TextOffset, EAlign::Left, false);
        y += rh;
        break;
      case CDetailRow::Detail:
        for (int c = 0; c < kDetailColumns; ++c) {
          if (c == kDetailShapeColumn) continue;
          // Within its cell with 0.5 mm to spare on either side, whatever its digits (a number
          // past seven digits is wider than the number cell): shrunk where it is wider.
          const int room = x[c + 1] - x[c] - g.T(10);
          outputui::DrawFitted(dc, x[c] + (x[c + 1] - x[c]) / 2, y + g.TextOffset,
                               rbui::Q(DetailCellText(m_app, line, c)), room,
                               outputui::EHAlign::Centre, outputui::EVAlign::Top);
        }
        DrawShapeCell(dc, line, x[kDetailShapeColumn], y, x[kDetailShapeColumn + 1], y + rh);
        y += rh;
        break;
    }
  }
}

void CDetailSheetPrintJob::DrawShapeCell(QPainter& dc, const CDetailLine& line, int left, int top,
                                         int right, int bottom) {
  const CShapeRecord* shape = m_app.Shapes.FindShape(line.TypeCode);
  if (shape == nullptr) return;  // no shape of that code: the cell stays empty
  rbui::CQtShapePainter painter(dc, m_dScale);
  DrawShapeFigure(shape, nullptr, false, &painter, 5, left, top, right, bottom);
  dc.setFont(m_fontText->Font());
}
