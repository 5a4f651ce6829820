/*
 * Plans and prints the detail sheets of a list of fab-book lines. PrintDetailSheets makes the plan
 * first and, if it holds any job, hands it to a CDetailSheetPrintJob, whose overrides are called
 * by the print base class as the run begins, for each page and at the end. Pages are numbered
 * through all jobs of the plan, and the first page of each job is kept so that a page number can
 * be turned back into job and sheet. Positions are written in layout units and become device units
 * only in DX, DY, Text and Rule, so the scale must be set before anything is drawn.
 */
#include "fabbook/ui/detailsheetprint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cmath>

#include "common/platform/text.h"
#include "common/ui/qtshapepainter.h"

namespace rbfab {

namespace {

// Drops the fraction toward zero: 4.724 becomes 4.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

CDetailSheetPrintJob::CDetailSheetPrintJob(const CFabBookApp& app,
                                           const std::vector<CFabBookLine>& lines,
                                           const CSheetPlan& plan, rbtime::LocalDateTime date)
    : m_app(app), m_lines(lines), m_plan(plan), m_date(date) {
  m_page = CPrintPage::Paper(EPrintPaper::Chosen, QPageLayout::Portrait);
  m_strJobName = kSheetJobName;
  m_bDocumentsInOneFile = true;
  // Page numbers start at 1 and run on from job to job: jobs of 2, 3 and 1 pages start at 1, 3 and
  // 6.
  int first = 1;
  for (const CSheetJob& job : m_plan.Jobs) {
    m_firstPages.push_back(first);
    first += static_cast<int>(job.Pages.size());
  }
}

// The margin is worked out after the base class call, once m_dScale holds for this run. The font
// cache is emptied because its fonts were made for a particular scale.
void CDetailSheetPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  m_lfTemplate = m_app.PrintFont;
  CPrintJob::BeginPrinting(dc, info);
  m_margin = Trunc(100 * m_dScale);
  m_fonts.clear();
  info.m_nMaxPage = m_plan.PageCount();
}

// True on the first page of each job: with jobs starting at 1, 3 and 6, page 3 opens a document
// and page 4 does not.
bool CDetailSheetPrintJob::NewDocumentAt(int page) const {
  return std::find(m_firstPages.begin(), m_firstPages.end(), page) != m_firstPages.end();
}

// Searches from the last job back for the first one starting at or before the page. With starts 1,
// 3 and 6, page 4 is index 1 of the second job. Pages below 1 or past the end give nullptr.
const CSheetPage* CDetailSheetPrintJob::PageAt(int page) const {
  for (std::size_t j = m_firstPages.size(); j-- > 0;) {
    if (page < m_firstPages[j]) continue;
    const auto& pages = m_plan.Jobs[j].Pages;
    const auto index = static_cast<std::size_t>(page - m_firstPages[j]);
    return index < pages.size() ? &pages[index] : nullptr;
  }
  return nullptr;
}

void CDetailSheetPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fonts.clear();
  CPrintJob::EndPrinting(dc, info);
}

// Each position is scaled from the sheet's origin and then cut, so rounding does not add up across
// the page. At a scale of 2.362, x = 250 gives 236 + 590 = 826.
int CDetailSheetPrintJob::DX(int x) const { return m_margin + Trunc(x * m_dScale); }
int CDetailSheetPrintJob::DY(int y) const { return m_margin + Trunc(y * m_dScale); }

// By default x and y are the top left corner of the text; TopRight makes x its right edge and
// BottomLeft makes y its bottom edge.
void CDetailSheetPrintJob::Text(QPainter& dc, int height, int x, int y, const std::string& text,
                                EAlign align) {
  if (text.empty()) return;
  // One font is made per height and kept for the rest of the run. The cache owns each through a
  // pointer, so the font stays where it is when the list grows.
  CPrintFont* font = nullptr;
  for (auto& [h, f] : m_fonts)
    if (h == height) font = f.get();
  if (font == nullptr) {
    m_fonts.emplace_back(height, std::make_unique<CPrintFont>());
    font = m_fonts.back().second.get();
    CreateScaledFont(font, m_dScale, height, 0, 0);
  }
  dc.setFont(font->Font());
  dc.setPen(Qt::black);
  const QString q = QString::fromStdString(text);
  // Measured for the output device, as screen metrics would put right-aligned and bottom-aligned
  // text in the wrong place on a printer.
  const QFontMetrics metrics(dc.font(), dc.device());
  const int width = metrics.horizontalAdvance(q);
  const int textHeight = metrics.height();
  const int left = align == EAlign::TopRight ? DX(x) - width : DX(x);
  const int top = align == EAlign::BottomLeft ? DY(y) - textHeight : DY(y);
  dc.drawText(QRect(left, top, width + 1, textHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
              q);
}

// The width is held to at least 1 because a pen of width 0 has a meaning of its own in Qt, a
// one-pixel line at any scale. Flat caps end a rule exactly at its end points.
void CDetailSheetPrintJob::Rule(QPainter& dc, bool thick, int x1, int y1, int x2, int y2) {
  const int width = std::max(1, Trunc((thick ? 5 : 2) * m_dScale));
  dc.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
  dc.drawLine(DX(x1), DY(y1), DX(x2), DY(y2));
}

// A page number outside the plan draws nothing. Headings use the same 120-unit row grid as the
// lines.
void CDetailSheetPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const CSheetPage* sheet = PageAt(info.m_nCurPage);
  if (sheet == nullptr) return;
  const CSheetPage& page = *sheet;
  DrawHeader(dc, page);
  for (const CSheetHeading& h : page.Headings)
    Text(dc, 100, 100, 420 + 120 * h.Row, rbtext::Format("< %s >", h.Group.c_str()));
  for (const CSheetLinePlace& place : page.Lines) DrawLine(dc, place);
}

void CDetailSheetPrintJob::DrawHeader(QPainter& dc, const CSheetPage& page) {
  const EAlign lb = EAlign::BottomLeft;
  // Item text and delivery date are taken from this one line and stand for the whole page, so
  // HeaderLine must be a valid index into m_lines.
  const CFabBookLine& line = m_lines[static_cast<std::size_t>(page.HeaderLine)];
  Text(dc, 70, 570, 70, kSheetTitle, lb);
  Rule(dc, true, 550, 80, 1200, 80);
  // Each entry is x1, y1, x2, y2. The header texts are placed by their bottom edge 5 units above
  // their rule, such as 145 over 150.
  const int thin[][4] = {{0, 150, 1000, 150},    {0, 250, 1000, 250},    {0, 300, 1000, 300},
                         {1500, 100, 1800, 100}, {1500, 150, 1800, 150}, {1300, 250, 1800, 250},
                         {1300, 300, 1800, 300}};
  for (const auto& r : thin) Rule(dc, false, r[0], r[1], r[2], r[3]);

  const CInformationRecord& info = m_app.Information;
  Text(dc, 35, 0, 145, "得 意 先：", lb);
  Text(dc, 35, 200, 145, info.CustomerName, lb);
  Text(dc, 35, 0, 195, "現 場 名：", lb);
  Text(dc, 35, 200, 195, info.ConstructionName, lb);
  Text(dc, 35, 200, 245, info.ConstructionNameSub, lb);
  Text(dc, 35, 0, 295, "取付品目：", lb);
  Text(dc, 35, 200, 295, SheetItemText(m_app, line), lb);
  Text(dc, 35, 1500, 95, "ＮＯ．", lb);
  Text(dc, 35, 1690, 95, rbtext::Format("%6d", page.Number), lb);
  Text(dc, 35, 1500, 145, rbtime::EraDateText(m_date.year, m_date.month, m_date.day), lb);
  Text(dc, 35, 1300, 245, "取付担当：", lb);
  Text(dc, 35, 1300, 295, "出庫日付：", lb);
  Text(dc, 35, 1480, 295, SheetDeliveryText(line.DateMM, line.DateDD), lb);

  Rule(dc, true, 0, 350, 1800, 350);
  Rule(dc, true, 0, 2570, 1800, 2570);
  Rule(dc, true, 0, 350, 0, 2570);
  Rule(dc, true, 1800, 350, 1800, 2570);
  Rule(dc, false, 0, 410, 1800, 410);
  const struct {
    const char* text;
    int x;
  } heads[] = {{"記号（部材）", 30}, {"形状・寸法", 390}, {"サイズ", 705},
               {"長    さ", 840},    {"本 数", 1015},     {"箇 所", 1135},
               {"合   計", 1250},    {"定 尺", 1400},     {"備考", 1610}};
  for (const auto& h : heads) Text(dc, 35, h.x, 405, h.text, lb);
  // Column borders; the heading positions above and the x values in DrawLine are fitted to them,
  // so they have to change together.
  for (int x : {250, 700, 820, 1000, 1120, 1240, 1390, 1510}) Rule(dc, false, x, 350, x, 2570);
  // Rows are 120 high from 410 down. The rules leave out 250 to 700 and 1510 to 1800, so a figure
  // can extend over several rows without being crossed.
  for (int i = 1; i < kSheetRows; ++i) {
    const int y = 410 + 120 * i;
    Rule(dc, false, 0, y, 250, y);
    Rule(dc, false, 700, y, 1510, y);
  }
  Text(dc, 35, 1800, 2580, info.BuildName, EAlign::TopRight);
}

// Row 0 begins at the rule at 410 and its first texts at 420, so a line in row 2 has y0 = 240 and
// its mark at 660.
void CDetailSheetPrintJob::DrawLine(QPainter& dc, const CSheetLinePlace& place) {
  const CFabBookLine& l = m_lines[static_cast<std::size_t>(place.Line)];
  const int y0 = 120 * place.Row;
  Text(dc, 35, 15, 420 + y0, l.Mark);
  Text(dc, 35, 15, 460 + y0, l.PartName);
  // In adjusted mode a part that runs across floors shows the floor name, right-aligned to the
  // column, in place of the three-digit code.
  if (m_plan.Mode == ESheetMode::Adjusted && RunsAcrossFloors(l.PartCode))
    Text(dc, 25, 240, 500 + y0, m_app.FloorName(l.FloorIndex), EAlign::TopRight);
  else
    Text(dc, 25, 190, 500 + y0, rbtext::Format("%03d", l.AnyCode));
  Text(dc, 30, 710, 420 + y0, m_app.GetMaterialName(l.MatrialCode));
  Text(dc, 60, 720, 465 + y0, m_app.GetSizeName(l.SizeCode));
  Text(dc, 55, 830, 470 + y0, FormatGroupedNumber(l.TotalLength, 6));
  Text(dc, 35, 1010, 480 + y0, FormatGroupedNumber(l.Piece, 6));
  // Widened before multiplying so that the product of two large factors does not overflow int. The
  // factors are printed above it: 12 stands under (3×4).
  const long long multiples = static_cast<long long>(l.Multiple) * l.SubMultiple;
  Text(dc, 35, 1125, 480 + y0, FormatGroupedNumber(multiples, 6));
  Text(dc, 25, 1125, 420 + y0, rbtext::Format("(%d×%d)", l.Multiple, l.SubMultiple));
  // Text height and top come back together with the text, so the size can depend on the total.
  const CSheetTotalText total = SheetTotalText(l.SumPiece);
  Text(dc, total.Height, 1240, total.Top + y0, total.Text);
  Text(dc, 45, 1395, 480 + y0, SheetStockText(m_app, l.StandardLengthCode));
  // Each note has its own fixed height in the row, so one left out for a zero count does not move
  // the others.
  if (l.PressJointCount > 0)
    Text(dc, 30, 1550, 420 + y0, rbtext::Format("圧接 - %d", l.PressJointCount));
  if (l.CutCount > 0) Text(dc, 30, 1550, 455 + y0, rbtext::Format("切断 - %d", l.CutCount));
  if (l.WeldCount > 0) Text(dc, 30, 1550, 490 + y0, rbtext::Format("溶接 - %d", l.WeldCount));

  if (place.Shape == nullptr) return;
  std::array<std::string, kShapeFieldCount> labels;
  // Lengths of zero or less leave their label empty.
  for (int i = 0; i < kShapeFieldCount; ++i)
    if (l.PartLength[i] > 0) labels[static_cast<std::size_t>(i)] = std::to_string(l.PartLength[i]);
  rbui::CQtShapePainter painter(dc, m_dScale);
  // The box stays 10 units inside the rows the figure takes: for Row 2 and Rows 2 it runs from 660
  // to 880, between the row edges at 650 and 890.
  DrawShapeFigure(place.Shape, &labels, true, &painter, 5, DX(300), DY(420 + y0), DX(650),
                  DY(120 * (place.Row + place.Rows) + 400));
}

// ---- the command's print run ----

CSheetPrintResult PrintDetailSheets(const CFabBookApp& app, const std::vector<CFabBookLine>& lines,
                                    ESheetMode mode, rbtime::LocalDateTime date) {
  CSheetPrintResult result;
  const CSheetPlan plan = PlanDetailSheets(lines, app.Shapes, mode);
  // Taken from the plan before printing, so these are planned amounts and stay filled in when the
  // run is cancelled or fails.
  result.jobs = static_cast<int>(plan.Jobs.size());
  result.pages = plan.PageCount();
  if (plan.Jobs.empty()) {
    result.outcome = EPrintOutcome::Empty;  // no printer is asked for
    return result;
  }
  CDetailSheetPrintJob job(app, lines, plan, date);
  QPrinter printer(QPrinter::HighResolution);
  result.outcome = job.PrintWithPrintDialog(printer, job.m_page);
  result.files = job.m_writtenFiles;
  if (result.outcome == EPrintOutcome::Failed) result.reason = job.m_strFailReason;
  return result;
}

}  // namespace rbfab
