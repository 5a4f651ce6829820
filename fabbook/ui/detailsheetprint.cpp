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

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

CDetailSheetPrintJob::CDetailSheetPrintJob(const CFabBookApp& app,
                                           const std::vector<CFabBookLine>& lines,
                                           const CSheetPlan& plan, int job,
                                           rbtime::LocalDateTime date)
    : m_app(app), m_lines(lines), m_plan(plan), m_job(job), m_date(date) {
  m_page = CPrintPage::Paper(EPrintPaper::Chosen, QPageLayout::Portrait);
  m_strJobName = kSheetJobName;
}

void CDetailSheetPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  m_lfTemplate = m_app.PrintFont;
  CPrintJob::BeginPrinting(dc, info);
  m_margin = Trunc(100 * m_dScale);
  m_fonts.clear();
  const bool known = m_job >= 0 && m_job < static_cast<int>(m_plan.Jobs.size());
  info.m_nMaxPage = known ? static_cast<int>(m_plan.Jobs[static_cast<std::size_t>(m_job)].Pages.size())
                          : 0;
}

void CDetailSheetPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fonts.clear();
  CPrintJob::EndPrinting(dc, info);
}

int CDetailSheetPrintJob::DX(int x) const { return m_margin + Trunc(x * m_dScale); }
int CDetailSheetPrintJob::DY(int y) const { return m_margin + Trunc(y * m_dScale); }

void CDetailSheetPrintJob::Text(QPainter& dc, int height, int x, int y, const std::string& text,
                                EAlign align) {
  if (text.empty()) return;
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
  const QFontMetrics metrics(dc.font(), dc.device());
  const int width = metrics.horizontalAdvance(q);
  const int textHeight = metrics.height();
  const int left = align == EAlign::TopRight ? DX(x) - width : DX(x);
  const int top = align == EAlign::BottomLeft ? DY(y) - textHeight : DY(y);
  dc.drawText(QRect(left, top, width + 1, textHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
              q);
}

void CDetailSheetPrintJob::Rule(QPainter& dc, bool thick, int x1, int y1, int x2, int y2) {
  const int width = std::max(1, Trunc((thick ? 5 : 2) * m_dScale));
  dc.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
  dc.drawLine(DX(x1), DY(y1), DX(x2), DY(y2));
}

void CDetailSheetPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  if (m_job < 0 || m_job >= static_cast<int>(m_plan.Jobs.size())) return;
  const auto& pages = m_plan.Jobs[static_cast<std::size_t>(m_job)].Pages;
  const int index = info.m_nCurPage - 1;
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  const CSheetPage& page = pages[static_cast<std::size_t>(index)];
  DrawHeader(dc, page);
  for (const CSheetHeading& h : page.Headings)
    Text(dc, 100, 100, 420 + 120 * h.Row, rbtext::Format("< %s >", h.Group.c_str()));
  for (const CSheetLinePlace& place : page.Lines) DrawLine(dc, place);
}

void CDetailSheetPrintJob::DrawHeader(QPainter& dc, const CSheetPage& page) {
  const EAlign lb = EAlign::BottomLeft;
  const CFabBookLine& line = m_lines[static_cast<std::size_t>(page.HeaderLine)];
  Text(dc, 70, 570, 70, kSheetTitle, lb);
  Rule(dc, true, 550, 80, 1200, 80);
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
  for (int x : {250, 700, 820, 1000, 1120, 1240, 1390, 1510}) Rule(dc, false, x, 350, x, 2570);
  for (int i = 1; i < kSheetRows; ++i) {
    const int y = 410 + 120 * i;
    Rule(dc, false, 0, y, 250, y);
    Rule(dc, false, 700, y, 1510, y);
  }
  Text(dc, 35, 1800, 2580, info.BuildName, EAlign::TopRight);
}

void CDetailSheetPrintJob::DrawLine(QPainter& dc, const CSheetLinePlace& place) {
  const CFabBookLine& l = m_lines[static_cast<std::size_t>(place.Line)];
  const int y0 = 120 * place.Row;
  Text(dc, 35, 15, 420 + y0, l.Mark);
  Text(dc, 35, 15, 460 + y0, l.PartName);
  if (m_plan.Mode == ESheetMode::Adjusted && RunsAcrossFloors(l.PartCode))
    Text(dc, 25, 240, 500 + y0, m_app.FloorName(l.FloorIndex), EAlign::TopRight);
  else
    Text(dc, 25, 190, 500 + y0, rbtext::Format("%03d", l.AnyCode));
  Text(dc, 30, 710, 420 + y0, m_app.GetMaterialName(l.MatrialCode));
  Text(dc, 60, 720, 465 + y0, m_app.GetSizeName(l.SizeCode));
  Text(dc, 55, 830, 470 + y0, FormatGroupedNumber(l.TotalLength, 6));
  Text(dc, 35, 1010, 480 + y0, FormatGroupedNumber(l.Piece, 6));
  const long long multiples = static_cast<long long>(l.Multiple) * l.SubMultiple;
  Text(dc, 35, 1125, 480 + y0, FormatGroupedNumber(multiples, 6));
  Text(dc, 25, 1125, 420 + y0, rbtext::Format("(%d×%d)", l.Multiple, l.SubMultiple));
  const CSheetTotalText total = SheetTotalText(l.SumPiece);
  Text(dc, total.Height, 1240, total.Top + y0, total.Text);
  Text(dc, 45, 1395, 480 + y0, SheetStockText(m_app, l.StandardLengthCode));
  if (l.PressJointCount > 0)
    Text(dc, 30, 1550, 420 + y0, rbtext::Format("圧接 - %d", l.PressJointCount));
  if (l.CutCount > 0) Text(dc, 30, 1550, 455 + y0, rbtext::Format("切断 - %d", l.CutCount));
  if (l.WeldCount > 0) Text(dc, 30, 1550, 490 + y0, rbtext::Format("溶接 - %d", l.WeldCount));

  if (place.Shape == nullptr) return;
  std::array<std::string, kShapeFieldCount> labels;
  for (int i = 0; i < kShapeFieldCount; ++i)
    if (l.PartLength[i] > 0) labels[static_cast<std::size_t>(i)] = std::to_string(l.PartLength[i]);
  rbui::CQtShapePainter painter(dc, m_dScale);
  DrawShapeFigure(place.Shape, &labels, true, &painter, 5, DX(300), DY(420 + y0), DX(650),
                  DY(120 * (place.Row + place.Rows) + 400));
}

// ---- the command's print run ----

CSheetPrintResult PrintDetailSheets(const CFabBookApp& app, const std::vector<CFabBookLine>& lines,
                                    ESheetMode mode, rbtime::LocalDateTime date) {
  CSheetPrintResult result;
  const CSheetPlan plan = PlanDetailSheets(lines, app.Shapes, mode);
  result.jobs = static_cast<int>(plan.Jobs.size());
  result.pages = plan.PageCount();
  if (plan.Jobs.empty()) {
    result.outcome = EPrintOutcome::Empty;  // no printer is asked for
    return result;
  }
  std::vector<std::unique_ptr<CDetailSheetPrintJob>> jobs;
  std::vector<CPrintJob*> run;
  for (int j = 0; j < result.jobs; ++j) {
    jobs.push_back(std::make_unique<CDetailSheetPrintJob>(app, lines, plan, j, date));
    run.push_back(jobs.back().get());
  }
  QPrinter printer(QPrinter::HighResolution);
  result.outcome = PrintJobsWithPrintDialog(printer, run);
  for (const auto& job : jobs)
    result.files.insert(result.files.end(), job->m_writtenFiles.begin(),
                        job->m_writtenFiles.end());
  if (result.outcome == EPrintOutcome::Failed)
    for (const auto& job : jobs)
      if (job->m_lastOutcome == EPrintOutcome::Failed) result.reason = job->m_strFailReason;
  return result;
}

}  // namespace rbfab
